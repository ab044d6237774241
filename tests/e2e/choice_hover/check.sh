# Hover highlights the item under the pointer over the whole width of its row
# and none outside the rows; right click and Space hide and show the window
# with its choices; the click after that still takes an item.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
diff -u "$(dirname "$0")/expected-boxes.txt" boxes.txt
# One full-coverage text pixel of each item; white (0xFFFFFF) and the choice
# grey (0xC0C0C0) as the two-pixel glyph blend leaves them.
W=FDFDFD G=BEBEBE K=000000
# shot      item 0  item 1  item 2   (pointer)
while read -r shot a b c _; do
  $CHECK pixel "$shot" 73 496 "$a"
  $CHECK pixel "$shot" 119 515 "$b"
  $CHECK pixel "$shot" 44 537 "$c"
done <<TABLE
over1.bmp   $G $W $G  (100, 515) on item 1
over2.bmp   $G $G $W  (100, 540) on item 2
above.bmp   $G $G $G  (100, 470) above the list
wide.bmp    $G $W $G  (600, 515) item 1's row, right of its label
right.bmp   $G $G $G  (700, 515) past the rows' width
hidden.bmp  $K $K $K  right click: window hidden
again.bmp   $G $G $G  right click: shown again
hidden2.bmp $K $K $K  Space: hidden
again2.bmp  $G $G $G  Space: shown
TABLE
