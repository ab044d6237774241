# Skipping and the no-effects setting finish a transition in its first tick.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
[ "$RC2" -eq 0 ] || { echo "second run exit $RC2: $(cat "$STDERR2")"; exit 1; }
a=C8280A b=1464F0
all() {
  for xy in "0 0" "799 599" "400 300" "200 150"; do $CHECK pixel "$1" $xy "$2"; done
}
# 55 ms into the fade the old picture still shows through: not yet the new one.
if $CHECK pixel before.bmp 400 300 $b 2>/dev/null; then echo "before.bmp is already the new picture"; exit 1; fi
all skipped.bmp $b
# The menu item wrote the setting (word 6 of system.dat).
[ "$(od -An -t d4 -j 24 -N 4 "$GAME/save/system.dat" | tr -d ' ')" = 1 ] || { echo "NoEffects not saved"; exit 1; }
all second/fade.bmp $b
all second/iris.bmp $a
