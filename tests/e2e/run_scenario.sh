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
# Usage: run_scenario.sh HARNESS CHECK SJIS CASE_DIR
set -euo pipefail
harness=$1 check=$2 sjis=$3 case_dir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/out"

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
rc=0
timeout 300 "$harness" "$work/game" "$case_dir/scenario.txt" "$work/out" 2>"$work/stderr.txt" || rc=$?
rc2=0
if [ -f "$case_dir/scenario2.txt" ]; then
  install_game "$case_dir/game2"
  timeout 300 "$harness" "$work/game" "$case_dir/scenario2.txt" "$work/out/second" 2>"$work/stderr2.txt" || rc2=$?
fi
cd "$work/out"
CHECK=$check GAME=$work/game RC=$rc STDERR=$work/stderr.txt RC2=$rc2 STDERR2=$work/stderr2.txt \
  bash -euo pipefail "$case_dir/check.sh"
echo "$(basename "$case_dir"): ok"
