# Words of save/system.dat after the run (little-endian int32).
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
dat=$GAME/save/system.dat
[ "$(stat -c %s "$dat")" -eq 1292 ] || { echo "system.dat is not 1292 bytes"; exit 1; }
word() { od -An -t d4 -j $(($1 * 4)) -N 4 "$dat" | tr -d ' '; }
expect() { [ "$(word "$1")" = "$2" ] || { echo "word $1 ($3) is $(word "$1"), want $2"; exit 1; }; }
expect 10 2 TextSpeed
expect 6 1 NoEffects
expect 11 0 AntiAlias
expect 12 1 SkipReadOnly
# The face name is a string field from word 13: text, its zero, padding to a word.
face=$(dd if="$dat" bs=1 skip=52 count=32 2>/dev/null | tr -d '\0' | head -c 31)
default=$(printf '\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e')
[ -n "$face" ] && [ "$face" != "$default" ] || { echo "FontFace is still the default"; exit 1; }
len=$(dd if="$dat" bs=1 skip=52 count=32 2>/dev/null | tr '\0' '\n' | head -n 1 | wc -c)
k=$((13 + (len - 1 + 4) / 4))
expect $((k + 5)) 1 AutoAdvance
expect $((k + 11)) 0 CursorMove
# Full screen was left again by the menu before the end.
expect 0 1 WindowMode
$CHECK bmp windowed.bmp 800 600
$CHECK bmp full.bmp 800 600
# The close asked the quit question, answered with its default (OK).
grep -q "終了してもよろしいですか？" boxes.txt
[ "$(wc -l < boxes.txt)" -eq 1 ] || { echo "boxes: $(cat boxes.txt)"; exit 1; }
