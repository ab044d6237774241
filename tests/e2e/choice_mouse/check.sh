# The choice list in its colours, the click outside ignored, the second item
# taken: reg 1, the script on its branch, the window emptied.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
diff -u "$(dirname "$0")/expected-boxes.txt" boxes.txt
# Full-coverage text pixels: the highlight's white (0xFFFFFF) and the choice
# grey (0xC0C0C0) as the two-pixel glyph blend leaves them.
white=FDFDFD grey=BEBEBE black=000000
$CHECK pixel shown.bmp 73 496 $white   # "行く", under the glided pointer
$CHECK pixel shown.bmp 119 515 $grey   # "行かない"
$CHECK pixel still.bmp 73 496 $grey    # the pointer left: no highlight
$CHECK pixel still.bmp 119 515 $grey
$CHECK pixel after.bmp 73 496 $black
$CHECK pixel after.bmp 119 515 $black
