# A message window over a scene: fill, background, two overlapping
# characters, a named two-line page with its page icon, then the same page
# typed at each text speed (menu 32981..32984).
# Geometry: window at (0,440), text origin (40,40), 20 px font + 4 px spacing:
# the name row at y 480 (no name picture, so "【name】" takes the origin row),
# text rows at y 504 and 528; a full-width cell is about 20 px wide. The page
# icon (four 8 x 8 frames) is fixed at (700,560).
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
source "$(dirname "$0")/cells.sh"
white=FFFFFF
# cell SHOT ROW COL: the text cell of row ROW (-1 the name row), column COL.
cell() { echo "$1 $((40 + 20 * $3)) $((504 + 24 * $2)) $((59 + 20 * $3)) $((527 + 24 * $2))"; }
drawn() { some $(cell "$@") $white; }
blank() { none $(cell "$@") $white; }
icon() { echo $(($(count "$1" 700 560 707 567 FF00FF) + $(count "$1" 700 560 707 567 00FFFF) +
  $(count "$1" 700 560 707 567 FF8000) + $(count "$1" 700 560 707 567 8080FF))); }

# fill(255,0,0) with nothing shown: red.
$CHECK pixel fill.bmp 400 300 FF0000
$CHECK pixel fill.bmp 5 5 FF0000
# The scene: background, then character 1 (green) under character 2 (yellow).
$CHECK pixel page.bmp 5 5 281EC8
$CHECK pixel page.bmp 305 110 14C83C
$CHECK pixel page.bmp 315 110 F0F000   # the overlap: the later sprite on top
$CHECK pixel page.bmp 325 110 F0F000
$CHECK pixel page.bmp 335 110 000000
# The name and both lines ("おはよう。" 5 cells, "今日は早いね。" 7 cells) in
# white; the third row and the cells past each line keep the window's black.
drawn page.bmp -1 1
drawn page.bmp 0 0
drawn page.bmp 0 4
blank page.bmp 0 6
drawn page.bmp 1 0
drawn page.bmp 1 6
blank page.bmp 1 8
blank page.bmp 2 0
$CHECK pixel page.bmp 600 500 000000
# The page prompt: one frame of the icon fills its 8 x 8 cell.
[ "$(icon page.bmp)" -eq 64 ] || { echo "page icon missing: $(icon page.bmp)"; exit 1; }

# The same 20-character page at each speed, "あいうえおかきくけこ" /
# "さしすせそたちつてと". 250 ms after the click: slow (90 ms a unit) has two
# characters, normal (45 ms) more but not the row; fast (16 ms) has begun at
# 50 ms; instant is whole 20 ms after the release. Each is whole in the end,
# and the first three show their icon (it starts on the next event tick).
drawn slow1.bmp 0 0
blank slow1.bmp 0 2
blank slow1.bmp 1 0
[ "$(icon slow1.bmp)" -eq 0 ] || { echo "icon while typing"; exit 1; }
drawn normal1.bmp 0 2
blank normal1.bmp 0 9
blank normal1.bmp 1 0
drawn fast1.bmp 0 0
blank fast1.bmp 0 9
blank fast1.bmp 1 0
for s in slow2 normal2 fast2 instant; do
  drawn $s.bmp -1 1
  drawn $s.bmp 0 0
  drawn $s.bmp 0 9
  drawn $s.bmp 1 0
  drawn $s.bmp 1 9
  [ $s = instant ] || [ "$(icon $s.bmp)" -eq 64 ] || { echo "$s: page icon missing"; exit 1; }
done
