#!/usr/bin/env bash
# The demo's first scene in a real window: the program starts in a copy of the
# built demo game, shows the opening line, and each click of xdotool in the
# picture goes on: the morning with the character and the named first page,
# the second page, then the evening after the rule wipe. Screenshots of the
# window are checked at points whose colours the scene fixes; the close ends
# the program with status 0 and the save folder holds the run's files.
# Usage: demo_scene_test.sh ZEL DEMO_GAME_DIR
set -uo pipefail
zel=$1
demo=$2
name=demo_scene_test
# shellcheck source=tests/desktop/xsession.sh
source "$(dirname "$0")/xsession.sh"
[ -f "$demo/GRP.PKA" ] && [ -f "$demo/SCR.PKA" ] || fail "no built demo game in $demo"
start_session

mkdir -p "$work/game"
cp -r "$demo/." "$work/game/"
(cd "$work/game" && exec "$zel") >"$work/zel.log" 2>&1 &
app_pid=$!
track_pid $app_pid

find_window() { win=$(xdotool search --name '^Velmori$' 2>/dev/null | head -1) && [ -n "$win" ]; }
wait_for 20 find_window || fail "no window titled Velmori; log: $(cat "$work/zel.log")"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -gt 600 ] || fail "window ${WIDTH} x ${HEIGHT}, want 800 wide over a menu bar"
# The picture's top-left in the window, below the menu bar.
top=$((HEIGHT - 600))

# shot NAME: the window's picture (without the menu bar) as NAME.png.
shot() {
  import -window "$win" "$work/full.png" || fail "screenshot failed"
  convert "$work/full.png" -crop "800x600+0+$top" +repage "$work/$1.png" || fail "cannot crop $1"
  [ -n "${ZEL_SHOT_OUT:-}" ] && cp "$work/$1.png" "$ZEL_SHOT_OUT-$1.png"
  return 0
}
# px NAME X Y: the colour at (X, Y) of the picture as RRGGBB.
px() { convert "$work/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
expect_px() {
  local got
  got=$(px "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: ($2, $3) is $got, want $4"
}
# count NAME X Y W H RRGGBB: pixels of exactly that colour in the rectangle.
count() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -fill black +opaque "#$6" -fill white -opaque "#$6" \
    -format '%[fx:round(mean*w*h)]' info:
}
# click X Y: the left button at (X, Y) of the picture, held 100 ms as a hand
# would: the key manager reads the button's state on its passes.
click() {
  xdotool mousemove --window "$win" "$1" $((top + $2)) mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# Full-coverage text over the dark window and the cell width of the default
# face at 20 pixels (see tests/e2e/lib/scene.sh).
TEXT=FDFDFD
W=21
# text_row NAME Y N: N cells of text from (40, Y), and none after them.
text_row() {
  local k n
  for ((k = 0; k < $3; ++k)); do
    n=$(count "$1" $((40 + k * W)) "$2" "$W" 20 "$TEXT")
    [ "$n" -ge 1 ] || fail "$1: no text in cell $k of the row at y $2"
  done
  n=$(count "$1" $((40 + $3 * W)) "$2" $((760 - $3 * W)) 24 "$TEXT")
  [ "$n" -eq 0 ] || fail "$1: text after cell $3 of the row at y $2"
}

# The opening line over black, at its page prompt.
# has_cell NAME Y K: cell K of the row at y Y holds text.
has_cell() { [ "$(count "$1" $((40 + $3 * W)) "$2" "$W" 20 "$TEXT")" -ge 1 ]; }
# page NAME Y K: a new screenshot shows text in cell K of the row at y Y.
page() { shot "$1" && has_cell "$@"; }

wait_for 20 page open 480 8 ||
  fail "no opening line; log: $(cat "$work/zel.log")"
expect_px open 400 200 000000
text_row open 480 9
[ "$(count open 0 0 800 440 000000)" -eq 352000 ] || fail "open: something above the window"

# A click: the morning cross-fades in with the character, the window fades in
# and the first page waits with the speaker's name.
click 400 300
wait_for 10 eval 'page page1 504 6 && [ "$(px page1 100 100)" = 8CB7E3 ]' || fail "no first page"
expect_px page1 0 0 FFFFFF
expect_px page1 4 4 6FABEB
expect_px page1 255 45 7BB0E7
expect_px page1 700 300 C7D1D2
text_row page1 480 5
text_row page1 504 7
[ "$(count page1 78 452 42 20 "$TEXT")" -ge 2 ] || fail "page1: no name in the name box"

# The next click: the second page, the morning still behind it.
click 400 300
wait_for 10 page page2 504 13 || fail "no second page"
text_row page2 480 8
text_row page2 504 14
expect_px page2 100 100 8CB7E3

# The next click: the rule wipe to the evening, then the last page.
click 400 300
wait_for 10 eval 'page page3 504 10 && [ "$(px page3 100 100)" = 6E4871 ]' || fail "no last page"
expect_px page3 0 0 463278
expect_px page3 700 300 BE7564
text_row page3 480 7
text_row page3 504 11
ended "$app_pid" && fail "the program ended during the scene: $(cat "$work/zel.log")"

# The close asks first; its default button ends the program with status 0.
wmctrl -c Velmori || fail "wmctrl could not close the window"
find_box() { box=$(xdotool search --name '^確認$' 2>/dev/null | head -1) && [ -n "$box" ]; }
wait_for 10 find_box || fail "no quit confirmation"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
wait_for 10 ended "$app_pid" || fail "the program did not end on close"
wait "$app_pid"
rc=$?
[ $rc -eq 0 ] || fail "the program ended with status $rc"
for f in system.dat readal.dat global.dat; do
  [ -s "$work/game/save/$f" ] || fail "no save/$f after the run"
done
echo "$name: ok"
