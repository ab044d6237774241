# Read marks kept in the save folder between two plays, and the read colour.
[ "$RC" -eq 0 ] || { echo "first run: harness exit $RC: $(cat "$STDERR")"; exit 1; }
[ "$RC2" -eq 0 ] || { echo "second run: harness exit $RC2: $(cat "$STDERR2")"; exit 1; }
here=$(dirname "$0")
source "$here/../lib/scene.sh"
source "$here/../lib/savewords.sh"

# Text in the read colour (0xA0E2D0) of full coverage, over the dark window:
# within 4 of it in each channel. Usage: read_row FILE R N
READ=A0E2D0
read_row() {
  local file=$1 y=$((ROW0 + $2 * LINE)) n=$3 k
  for ((k = 0; k < n; ++k)); do
    "$CHECK" count "$file" $((40 + k * W)) "$y" "$W" 20 "$READ" 1 400 4
  done
  "$CHECK" count "$file" 40 "$y" $((n * W)) 20 "$TEXT" 0 0
}

printf '確認\t終了してもよろしいですか？\tok\n' | diff - boxes.txt
printf '確認\t終了してもよろしいですか？\tok\n' | diff - second/boxes.txt

# The first play: the second page unread.
text_row page2.bmp 0 8
text_row page2.bmp 1 14
# The second play: the opening line and the first page were read, the second
# page still is not; the speaker's name takes the colour of its page.
read_row second/open.bmp 0 9
read_row second/page1.bmp 0 5
read_row second/page1.bmp 1 7
for k in 0 1; do "$CHECK" count second/page1.bmp $((78 + k * W)) 452 "$W" 20 "$READ" 1 400 4; done
text_row second/page2.bmp 0 8
text_row second/page2.bmp 1 14
name_box second/page2.bmp 2
# Both plays stopped at the second page: the marks say the lines below 22 (the
# opening line and the first page) were read.
{ strfield START,START,; le32 37 22; le32 0; } >want-readal.dat
cmp want-readal.dat "$GAME/save/readal.dat"
