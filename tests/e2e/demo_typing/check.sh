# Typing at the normal speed, and a click that finishes the page.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
here=$(dirname "$0")
source "$here/../lib/scene.sh"
printf '確認\t終了してもよろしいですか？\tok\n' | diff - boxes.txt

# The first page, 40 ms a shot: the characters come one after another (at
# most one a shot, as the typewriter waits 45 ms between them), the name with
# the first of them, the icon only after the last.
prev=0
for f in type*.bmp; do
  n=$(( $(typed_cells "$f" 0 5) + $(typed_cells "$f" 1 7) ))
  [ "$n" -ge "$prev" ] && [ "$n" -le $((prev + 1)) ] || { echo "$f: $n characters after $prev"; exit 1; }
  if [ "$n" -gt 0 ]; then name_box "$f" 2; fi
  if [ "$n" -lt 12 ] && icon_frame "$f" 1 7 >/dev/null 2>&1; then echo "$f: the icon before the end"; exit 1; fi
  no_stray_text "$f" 2
  prev=$n
done
[ "$prev" -eq 12 ] || { echo "the first page ends with $prev characters"; exit 1; }
icon_frame type19.bmp 1 7 >/dev/null

# The second page: partly typed, then complete a step after the click, and it
# waits at its page prompt.
n=$(( $(typed_cells page2-typing.bmp 0 8) + $(typed_cells page2-typing.bmp 1 14) ))
[ "$n" -ge 1 ] && [ "$n" -lt 22 ] || { echo "page2-typing.bmp: $n characters"; exit 1; }
for f in page2-rest.bmp page2-waits.bmp; do
  text_row "$f" 0 8
  text_row "$f" 1 14
  icon_frame "$f" 1 14 >/dev/null
done
# The next click goes on to the evening.
"$CHECK" pixel page3.bmp 0 0 463278
