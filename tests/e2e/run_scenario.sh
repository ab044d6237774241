#!/usr/bin/env bash
# Runs one end-to-end case: tests/e2e/CASE/ holds game/ (copied to a fresh
# folder first), scenario.txt, and check.sh, which runs in OUT_DIR with
# $CHECK (zel-e2echeck), $GAME (the game folder after the run) and $RC (the
# harness's exit status) set, and fails on the first check that does not hold.
# Usage: run_scenario.sh HARNESS CHECK CASE_DIR
set -euo pipefail
harness=$1 check=$2 case_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/out"
[ -d "$case_dir/game" ] && cp -r "$case_dir/game/." "$work/game/"
set +e
timeout 300 "$harness" "$work/game" "$case_dir/scenario.txt" "$work/out" 2>"$work/stderr.txt"
rc=$?
set -e
cd "$work/out"
CHECK=$check GAME=$work/game RC=$rc STDERR=$work/stderr.txt bash -euo pipefail "$case_dir/check.sh"
echo "$(basename "$case_dir"): ok"
