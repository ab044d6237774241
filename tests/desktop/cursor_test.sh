#!/usr/bin/env bash
# The cursor moves for real: the key manager's warp (main thread) and the
# cursor thread's glide move the X pointer. For each case the probe prints the
# warps that reached the toolkit; every one must be the client point mapped
# onto the screen through the window's real position, a glide must approach
# its target step by step (the first step 0.466 of the way, no step passing the
# target), and the X server's pointer must end on the target.
set -uo pipefail
probe=$1
name=cursor_test
# shellcheck source=tests/desktop/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_session

# mode, target x y, start x y (glides)
cases=(
  "warp 123 45"
  "warp 799 599"
  "glide 700 100 400 300"
  "glide 10 590 790 10"
)

run_case() {
  local mode=$1 tx=$2 ty=$3 fx=${4:-} fy=${5:-}
  local what="$mode to ($tx, $ty)"
  "$probe" "$@" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  track_pid $probe_pid
  probe_log() { echo "probe output: $(cat "$work/probe.out") $(cat "$work/probe.err")"; }
  finished() { grep -qx 'done' "$work/probe.out" || ended "$probe_pid"; }
  wait_for 20 finished
  grep -qx 'done' "$work/probe.out" || fail "$what: the probe did not finish; $(probe_log)"

  # The picture's top-left on the screen: the window's client origin below the menu bar.
  local win
  win=$(xdotool search --name '^Velmori$' 2>/dev/null | head -1)
  [ -n "$win" ] || fail "$what: no window titled Velmori"
  local info ox oy height
  info=$(xwininfo -id "$win")
  ox=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  oy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  [ "$height" -gt 600 ] || fail "$what: window height $height leaves no room for a menu bar"
  oy=$((oy + height - 600))

  # Every warp: "step CX CY SX SY", the screen point being the client point moved by the origin.
  mapfile -t steps < <(sed -n 's/^step //p' "$work/probe.out")
  [ ${#steps[@]} -ge 1 ] || fail "$what: no warp reached the toolkit; $(probe_log)"
  local s cx cy sx sy
  for s in "${steps[@]}"; do
    read -r cx cy sx sy <<<"$s"
    { [ "$sx" -eq $((ox + cx)) ] && [ "$sy" -eq $((oy + cy)) ]; } ||
      fail "$what: client ($cx, $cy) was warped to screen ($sx, $sy), the window puts it at ($((ox + cx)), $((oy + cy)))"
  done
  read -r cx cy sx sy <<<"${steps[-1]}"
  { [ "$cx" -eq "$tx" ] && [ "$cy" -eq "$ty" ]; } || fail "$what: the last warp went to ($cx, $cy)"

  if [ "$mode" = warp ]; then
    [ ${#steps[@]} -eq 1 ] || fail "$what: ${#steps[@]} warps for one jump: ${steps[*]}"
  else
    grep -qx "from $fx $fy" "$work/probe.out" || fail "$what: the glide did not start from ($fx, $fy)"
    [ ${#steps[@]} -ge 3 ] || fail "$what: ${#steps[@]} steps is no glide: ${steps[*]}"
    # The first step covers 0.466 of the distance on each axis (truncated).
    read -r cx cy sx sy <<<"${steps[0]}"
    local want
    want=$(awk -v f="$fx" -v g="$fy" -v t="$tx" -v u="$ty" 'BEGIN { print f + int((t - f) * 0.466), g + int((u - g) * 0.466) }')
    [ "$cx $cy" = "$want" ] || fail "$what: first step ($cx, $cy), want ($want)"
    # Each step brings the point nearer the target and never passes it.
    local px=$fx py=$fy
    for s in "${steps[@]}"; do
      read -r cx cy sx sy <<<"$s"
      awk -v p="$px" -v q="$py" -v x="$cx" -v y="$cy" -v t="$tx" -v u="$ty" 'function abs(v) { return v < 0 ? -v : v }
        BEGIN { ok = (x - p) * (t - p) >= 0 && (y - q) * (u - q) >= 0 && abs(t - x) <= abs(t - p) &&
                     abs(u - y) <= abs(u - q) && (x != p || y != q); exit !ok }' ||
        fail "$what: step from ($px, $py) to ($cx, $cy) does not approach the target: ${steps[*]}"
      px=$cx py=$cy
    done
  fi

  # The X server's pointer ends on the target.
  # shellcheck disable=SC2034  # getmouselocation sets all four
  local want_x=$((ox + tx)) want_y=$((oy + ty)) X Y SCREEN WINDOW
  pointer_on_target() {
    eval "$(xdotool getmouselocation --shell)"
    [ "$X" -eq "$want_x" ] && [ "$Y" -eq "$want_y" ]
  }
  wait_for 5 pointer_on_target || fail "$what: the pointer is at ($X, $Y), want ($want_x, $want_y)"

  wmctrl -c Velmori || fail "$what: wmctrl could not close the window"
  wait_for 10 ended "$probe_pid" || fail "$what: the probe did not end on close"
  wait $probe_pid
  local rc=$?
  grep -qx 'toolkit calls off the main thread: 0' "$work/probe.out" ||
    fail "$what: the toolkit was called off the main thread; $(probe_log)"
  [ $rc -eq 0 ] || fail "$what: the probe ended with status $rc; $(probe_log)"
}

for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  run_case $c
done
echo "$name: ok"
