# Every wrong argument gave its message, in the order of the script, and the
# script went on; cgon made the global integer ev01 = 1 (global.dat: the game's
# Mode01, then ev01, then the end word).
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
grep -vF $'ZEL\t' boxes.txt | grep -vF $'確認\t' > script-boxes.txt
diff "$GAME/expected-boxes.txt" script-boxes.txt
od -An -tx1 -v "$GAME/save/global.dat" | tr -d ' \n' | grep -q '1a094f4e7f0000002500000001000000524600'
