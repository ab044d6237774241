# Skipping. Window at (0,440), text origin (40,40): row 0 at y 480, row 1 at
# y 504, cells about 20 px wide. Pages: 1 "あいうえお" (5 cells), 2 ten cells,
# 3 fifteen cells, 4 five cells, then the choice "はい" / "いいえ".
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
[ "$RC2" -eq 0 ] || { echo "second harness exit $RC2: $(cat "$STDERR2")"; exit 1; }
source "$(dirname "$0")/../text_window/cells.sh"
white=FFFFFF read=A0E2D0 grey=C0C0C0
row0() { echo "$1 $((40 + 20 * $2)) 480 $((59 + 20 * $3)) 503"; }
# First run: page 1 new (white), then page 3 after two clicks.
some $(row0 a.bmp 0 4) $white
none $(row0 a.bmp 0 4) $read
some $(row0 c.bmp 14 14) $white
cd second
# Second run: page 1, read last time, in the read colour (readal(1)).
some $(row0 a.bmp 0 4) $read
none $(row0 a.bmp 0 4) $white
# Ctrl held with read text only: pages 1 and 2 pass, page 3 (unread) stays,
# typed in white, and is still there a second later.
for s in c c2; do
  some $(row0 $s.bmp 14 14) $white
  none $(row0 $s.bmp 0 14) $read
done
# Skip to the next choice: the choice appears and skipping stops at it.
for s in choice choice2; do
  some $(row0 $s.bmp 0 1) $white         # "はい" under the pointer the glide put there
  some $s.bmp 40 504 99 527 $grey        # "いいえ"
  none $(row0 $s.bmp 3 14) $white        # page 3's text is gone
done
