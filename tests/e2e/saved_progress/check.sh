# Two runs on one game folder: the save folder's three files, and what the
# second run reads back of the first.
[ "$RC" -eq 0 ] || { echo "first run: harness exit $RC: $(cat "$STDERR")"; exit 1; }
[ "$RC2" -eq 0 ] || { echo "second run: harness exit $RC2: $(cat "$STDERR2")"; exit 1; }
here=$(dirname "$0")
source "$here/../lib/savewords.sh"

# The first run shows nothing but the quit confirmation of the close.
diff -u "$here/expected-boxes.txt" boxes.txt
diff -u "$here/expected-boxes2.txt" second/boxes.txt

# system.dat: the default layout for the 1024 x 768 desktop.
{
  le32 1 1024 768 1 1 1 0 55 0 50 3 1 0
  strfield_hex 826c827220835383568362834e  # the default face
  le32 20 1 1 0 3 0 50 1 0 0 70 1
  repeat32 128 0
  repeat32 128 1
  repeat32 $((323 - 285)) 0
} >want-system.dat
cmp want-system.dat "$GAME/save/system.dat"

# global.dat after both runs: Mode01 (set by the game object at start-up) and
# the three globals of the first run, which the second set to the same values.
{
  varname Mode01; le32 37 1
  varname Score; le32 37 1234
  varname Ratio; le32 33 0x40200000  # 2.5
  varname Name; le32 36; strfield Velmori
  printf 'RF\0\0'
} >want-global.dat
cmp want-global.dat "$GAME/save/global.dat"

# readal.dat: the highest line read under each key. The first run's mark under
# its local label MARKED (line 9, its "::END") is still there after the second
# run, whose own lines reach line 12 under the section's key.
{
  strfield START,START,; le32 37 12
  strfield START,START,MARKED; le32 37 9
  le32 0
} >want-readal.dat
cmp want-readal.dat "$GAME/save/readal.dat"
