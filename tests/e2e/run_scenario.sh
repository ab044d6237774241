#!/usr/bin/env bash
# Runs one end-to-end case: tests/e2e/CASE/ holds game/ (copied to a fresh
# folder first), scenario.txt, and check.sh, which runs in OUT_DIR with
# $CHECK (zel-e2echeck), $GAME (the game folder after the run) and $RC (the
# harness's exit status) set, and fails on the first check that does not hold.
# Scripts are kept as UTF-8: every game/**/NAME.utf8.txt becomes NAME.txt in
# Shift-JIS with CR LF (zel-sjis) before the run.
# A case with scenario2.txt runs twice on the same game folder: after the first
# run the files of game2/ (when there is one, converted likewise) are copied
# over it, and the second run writes into OUT_DIR/second; check.sh then also
# has $RC2 and $STDERR2.
# A case with a file named demo starts from the built demo game
# ($ZEL_DEMO_GAME) and lays its own game/ over it. A case with a file named
# repeat runs its scenario a second time on a fresh copy of its game folder,
# writing into OUT_DIR/again; check.sh then also has $RC_AGAIN (so that it can
# compare the two runs' screenshots).
# Usage: run_scenario.sh HARNESS CHECK SJIS CASE_DIR
set -euo pipefail
harness=$1 check=$2 sjis=$3 case_dir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/out"
if [ -f "$case_dir/demo" ]; then
  [ -d "${ZEL_DEMO_GAME:-}" ] || { echo "no built demo game (ZEL_DEMO_GAME)"; exit 1; }
  cp -r "$ZEL_DEMO_GAME/." "$work/game/"
fi

# Copies a case's game folder over the run's and converts its UTF-8 scripts.
install_game() {
  [ -d "$1" ] || return 0
  cp -r "$1/." "$work/game/"
  find "$work/game" -name '*.utf8.txt' -print0 | while IFS= read -r -d '' f; do
    "$sjis" "$f" "${f%.utf8.txt}.txt"
    rm "$f"
  done
}

install_game "$case_dir/game"
if [ -f "$case_dir/repeat" ]; then cp -r "$work/game" "$work/fresh"; fi
rc=0
timeout 300 "$harness" "$work/game" "$case_dir/scenario.txt" "$work/out" 2>"$work/stderr.txt" || rc=$?
rc2=0
if [ -f "$case_dir/scenario2.txt" ]; then
  install_game "$case_dir/game2"
  timeout 300 "$harness" "$work/game" "$case_dir/scenario2.txt" "$work/out/second" 2>"$work/stderr2.txt" || rc2=$?
fi
rc_again=0
if [ -f "$case_dir/repeat" ]; then
  timeout 300 "$harness" "$work/fresh" "$case_dir/scenario.txt" "$work/out/again" 2>"$work/stderr-again.txt" ||
    rc_again=$?
fi
cd "$work/out"
CHECK=$check GAME=$work/game RC=$rc STDERR=$work/stderr.txt RC2=$rc2 STDERR2=$work/stderr2.txt \
  RC_AGAIN=$rc_again bash -euo pipefail "$case_dir/check.sh"
echo "$(basename "$case_dir"): ok"
