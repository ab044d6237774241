# Click waits and auto advance. Window at (0,440), text origin (40,40): row 0
# at y 480, cells about 20 px wide. Page 1 "あいうえお" (5 cells), page 2 ten
# cells, page 3 fifteen cells.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
source "$(dirname "$0")/../text_window/cells.sh"
white=FFFFFF
cellk() { echo "$1 $((40 + 20 * $2)) 480 $((59 + 20 * $2)) 503"; }
# Without auto advance the page stays until the click.
for s in p1 p1b; do
  some $(cellk $s.bmp 4) $white
  none $(cellk $s.bmp 9) $white
done
# Auto advance: page 2 200 ms before its deadline, page 3 200 ms after it.
some $(cellk before.bmp 9) $white
none $(cellk before.bmp 14) $white
some $(cellk after.bmp 14) $white
