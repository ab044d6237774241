#!/usr/bin/env bash
# The real executable in a real X server: the window appears with its menu bar
# and an 800 x 600 client area, a second copy ends at once, a click reaches the
# menu, and a window manager's close request ends the program with status 0.
set -uo pipefail
zel=$1
work=$(mktemp -d)
trap 'kill $app_pid $wm_pid $x_pid 2>/dev/null; rm -rf "$work"' EXIT
app_pid=; wm_pid=; x_pid=

fail() { echo "window_test: $*" >&2; exit 1; }

for n in $(seq 90 120); do
  [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }
done
Xvfb $disp -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
x_pid=$!
export DISPLAY=$disp
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
openbox >"$work/wm.log" 2>&1 &
wm_pid=$!
sleep 0.5

# A game folder of its own, so the lock and save files stay in the test's folder.
mkdir -p "$work/game" "$work/run"
# A game folder names its registry sub-key in setup.ini and has a first
# script (no box at start-up).
printf '[Reg]\r\nSubKey=Velmori\r\n' >"$work/game/setup.ini"
mkdir -p "$work/game/txt"
printf '::START\r\n\r\n\r\n' >"$work/game/txt/START.TXT"
export XDG_RUNTIME_DIR="$work/run"
(cd "$work/game" && exec "$zel") >"$work/zel.log" 2>&1 &
app_pid=$!

win=
for _ in $(seq 100); do
  win=$(xdotool search --name '^Velmori$' 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "no window titled Velmori; log: $(cat "$work/zel.log")"
sleep 1

# A second copy ends at once, silently, with status 0 and no second window.
(cd "$work/game" && timeout 10 "$zel") >"$work/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "second copy ended with $rc"
[ -s "$work/second.log" ] && fail "second copy printed: $(cat "$work/second.log")"
[ "$(xdotool search --name '^Velmori$' | wc -l)" -eq 1 ] || fail "second copy opened a window"

# The client area: the drawing area is 800 x 600 under a menu bar.
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -eq 800 ] || fail "window width $WIDTH, want 800"
[ "$HEIGHT" -gt 600 ] || fail "window height $HEIGHT: no room for a menu bar"
menu_h=$((HEIGHT - 600))
import -window "$win" "$work/shot.png" || fail "screenshot failed"
cp "$work/shot.png" "${ZEL_SHOT_OUT:-/dev/null}" 2>/dev/null
# The menu bar is drawn in the theme's colours (not black); the picture below it is the engine's.
bar=$(convert "$work/shot.png" -crop "800x${menu_h}+0+0" -format '%[fx:mean]' info:)
awk -v m="$bar" 'BEGIN { exit !(m > 0.2) }' || fail "no menu bar in the screenshot (mean $bar)"
# Menu bar text: the bar's pixels are not all one colour.
colours=$(convert "$work/shot.png" -crop "200x${menu_h}+0+0" -format '%k' info:)
[ "$colours" -gt 2 ] || fail "menu bar shows no text"

# Clicking the menu opens it, Escape closes it: the program keeps running.
xdotool mousemove --window "$win" 30 $((menu_h / 2)) click 1
sleep 0.5
xdotool key Escape
sleep 0.3
kill -0 $app_pid 2>/dev/null || fail "the program ended after a menu click"

# The window manager's close request ends it with status 0.
wmctrl -c Velmori || fail "wmctrl could not close the window"
# The quit confirmation asks first; its default button (OK) ends the game.
for _ in $(seq 50); do
  box=$(xdotool search --name '^確認$' 2>/dev/null | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no quit confirmation"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $app_pid 2>/dev/null; then fail "the program did not end on close"; fi
wait $app_pid
rc=$?
app_pid=
[ $rc -eq 0 ] || fail "the program ended with status $rc"
echo "window_test: ok"
