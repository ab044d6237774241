# The highlight walks with Down and Up and stops at both ends; Return takes the
# highlighted item: reg 1, the second branch, the window emptied.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
diff -u "$(dirname "$0")/expected-boxes.txt" boxes.txt
# One full-coverage text pixel of each item; white (0xFFFFFF) and the choice
# grey (0xC0C0C0) as the two-pixel glyph blend leaves them.
W=FDFDFD G=BEBEBE K=000000
# shot     item 0  item 1  item 2
while read -r shot a b c; do
  $CHECK pixel "$shot" 73 496 "$a"
  $CHECK pixel "$shot" 119 515 "$b"
  $CHECK pixel "$shot" 44 537 "$c"
done <<TABLE
first.bmp  $W $G $G
second.bmp $G $W $G
last.bmp   $G $G $W
back.bmp   $G $W $G
after.bmp  $K $K $K
TABLE
