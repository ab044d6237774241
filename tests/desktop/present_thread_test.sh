#!/usr/bin/env bash
# A present made on a second thread reaches the real window: the probe's thread
# draws 200 x 200 colour blocks on the display screen and presents them, then
# presents a marker block drawn elsewhere on the screen at (350, 270). The
# window's screenshot must show both, pixel for pixel, and the toolkit must
# never have been called off the main thread.
set -uo pipefail
probe=$1
name=present_thread_test
# shellcheck source=tests/desktop/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_session

"$probe" present >"$work/probe.out" 2>"$work/probe.err" &
probe_pid=$!
track_pid $probe_pid
probe_log() { echo "probe output: $(cat "$work/probe.out") $(cat "$work/probe.err")"; }
ready() { grep -qx ready "$work/probe.out" || ended "$probe_pid"; }
wait_for 20 ready
grep -qx ready "$work/probe.out" || fail "the probe never made its present; $(probe_log)"

win=$(xdotool search --name '^Velmori$' 2>/dev/null | head -1)
[ -n "$win" ] || fail "no window titled Velmori; $(probe_log)"
eval "$(xdotool getwindowgeometry --shell "$win")"
{ [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -gt 600 ]; } || fail "window is $WIDTH x $HEIGHT, want 800 wide with a menu bar"
menu_h=$((HEIGHT - 600))

# The colour (red green blue) the probe gives the block of a picture point.
block() {
  local bx=$(($1 / 200)) by=$(($2 / 200))
  echo "$((0x20 + 0x40 * bx)) $((0x30 + 0x50 * by)) $((0xF0 - 0x30 * (bx + by)))"
}
marker="255 16 128"

# Picture points and what they must show: every block's centre, the picture's
# corners, both sides of block edges, the marker's corners and its surroundings
# (including the place it was drawn at on the screen, which was not presented there).
points=()
expect=()
add() { points+=("$1 $2"); expect+=("$3"); }
# add_at "X Y" COLOUR
add_at() { add "${1% *}" "${1#* }" "$2"; }
block_at() { block "${1% *}" "${1#* }"; }
for by in 0 1 2; do
  for bx in 0 1 2 3; do
    x=$((100 + 200 * bx)) y=$((100 + 200 * by))
    add "$x" "$y" "$(block "$x" "$y")"
  done
done
for p in "0 0" "799 599" "799 0" "0 599" "199 0" "200 0" "0 199" "0 200" "799 399" "799 400"; do
  add_at "$p" "$(block_at "$p")"
done
for p in "350 270" "449 270" "350 329" "449 329" "400 300"; do add_at "$p" "$marker"; done
for p in "349 270" "450 329" "350 269" "449 330" "650 530" "600 500" "699 559"; do add_at "$p" "$(block_at "$p")"; done

# Reads the picture's pixels at the points from a screenshot of the window.
check_shot() {
  mismatches=("no screenshot of the window could be read")
  import -window "$win" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -crop "800x600+0+$menu_h" +repage -depth 8 "rgb:$work/pic.rgb" || return 1
  mismatches=()
  local i got
  for i in "${!points[@]}"; do
    read -r x y <<<"${points[$i]}"
    got=$(od -An -tu1 -j $(((y * 800 + x) * 3)) -N3 "$work/pic.rgb" | xargs)
    [ "$got" = "${expect[$i]}" ] || mismatches+=("($x,$y) shows $got, want ${expect[$i]}")
  done
  [ ${#mismatches[@]} -eq 0 ]
}
wait_for 10 check_shot
if [ ${#mismatches[@]} -ne 0 ]; then
  cp "$work/shot.png" "${ZEL_SHOT_OUT:-/dev/null}" 2>/dev/null
  fail "the window does not show the present: ${mismatches[*]}"
fi

wmctrl -c Velmori || fail "wmctrl could not close the window"
wait_for 10 ended "$probe_pid" || fail "the probe did not end on close"
wait $probe_pid
rc=$?
grep -qx 'toolkit calls off the main thread: 0' "$work/probe.out" ||
  fail "the toolkit was called off the main thread; $(probe_log)"
[ $rc -eq 0 ] || fail "the probe ended with status $rc; $(probe_log)"
redraws=$(sed -n 's/^redraws on the main thread: //p' "$work/probe.out")
[ "${redraws:-0}" -ge 1 ] || fail "no redraw reached the toolkit on the main thread; $(probe_log)"
echo "$name: ok"
