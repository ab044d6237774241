# shellcheck shell=bash
# Sourced by the desktop tests: a private X server (Xvfb on a display number it
# picks itself) with openbox, a work folder, and cleanup of everything started.
# The caller sets `name` (used in messages) before sourcing.
#   fail TEXT             prints "NAME: TEXT" on stderr and ends the test
#   wait_for SECONDS CMD  runs CMD every 0.1 s until it succeeds; false once SECONDS have passed
#   start_session         Xvfb + openbox; exports DISPLAY and XDG_RUNTIME_DIR
#   track_pid PID         killed at exit unless it has ended
#   ended PID             true once the process has ended

work=$(mktemp -d)
_pids=()
_cleanup() {
  local p
  for p in "${_pids[@]}"; do kill "$p" 2>/dev/null; done
  # Nothing started here outlives the test.
  for p in "${_pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap _cleanup EXIT

fail() {
  echo "${name:-desktop test}: $*" >&2
  exit 1
}

track_pid() { _pids=("$1" "${_pids[@]}"); }

ended() { ! kill -0 "$1" 2>/dev/null; }

wait_for() {
  local end=$((SECONDS + $1))
  shift
  while ((SECONDS < end)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

_display_ready() { [ -s "$work/display" ] && xdpyinfo -display ":$(cat "$work/display")" >/dev/null 2>&1; }

start_session() {
  # -displayfd: the server takes the first free display number and writes it.
  # -noreset: the server would otherwise reset when its last client leaves (the
  # readiness probe), refusing the next client for a moment.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  track_pid $!
  wait_for 10 _display_ready || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  openbox >"$work/wm.log" 2>&1 &
  track_pid $!
  wait_for 10 eval 'wmctrl -m >/dev/null 2>&1' || fail "openbox did not start: $(cat "$work/wm.log")"
  # The single-instance lock stays in the test's folder.
  mkdir -p "$work/run"
  export XDG_RUNTIME_DIR="$work/run"
}
