# The variable commands' outcomes in the debug boxes, then global.dat as the
# globals were left.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
here=$(dirname "$0")
source "$here/../lib/savewords.sh"
diff -u "$here/expected-boxes.txt" boxes.txt
{
  varname Mode01; le32 37 1
  varname G; le32 37 0
  varname GV; le32 37 77
  varname GS; le32 36; strfield ""
  varname GF; le32 33 0x3F000000  # 0.5
  printf 'RF\0\0'
} >want-global.dat
cmp want-global.dat "$GAME/save/global.dat"
