# Checks of the story screen in a screenshot, for the cases that play the
# demo's scene. The geometry is the demo's: the message window at (0, 440),
# 800 x 160, its text origin (40, 40), 4 extra pixels a line, the font 20
# pixels high; W is the cell width of the default face at 20 pixels.
W=21
ROW0=480
LINE=24
# Full coverage of white text over the dark window, on the two-pixel blend
# path: the colour moves 127/128 of the way, so it stops at 253.
TEXT=FDFDFD

# Text row R (0 at the top) has N characters from column 0: every cell holds
# text and its black shadow (two pixels right and down), and nothing is drawn
# after the last one on that row. Usage: text_row FILE R N
text_row() {
  local file=$1 y=$((ROW0 + $2 * LINE)) n=$3 k x
  for ((k = 0; k < n; ++k)); do
    x=$((40 + k * W))
    "$CHECK" count "$file" "$x" "$y" "$W" 20 "$TEXT" 1
    "$CHECK" count "$file" $((x + 2)) $((y + 2)) "$W" 20 000000 1
  done
  x=$((40 + n * W))
  "$CHECK" count "$file" "$x" "$y" $((800 - x)) "$LINE" "$TEXT" 0 0
}

# The speaker's name, N characters centred in the 156 x 40 name box at (21, 440).
name_box() {
  local file=$1 n=$2 k x0=$((21 + 78 - $2 * W / 2))
  for ((k = 0; k < n; ++k)); do
    "$CHECK" count "$file" $((x0 + k * W)) 452 "$W" 20 "$TEXT" 1
  done
}

# No text pixel outside the window's text: above the window, and below the
# rows in use. Usage: no_stray_text FILE ROWS
no_stray_text() {
  local file=$1 below=$((ROW0 + $2 * LINE))
  "$CHECK" count "$file" 0 0 800 440 "$TEXT" 0 0
  "$CHECK" count "$file" 0 "$below" 800 $((600 - below)) "$TEXT" 0 0
}

# The strip frame the page-wait icon shows at the end of row R after N
# characters: each frame has its own tint, read at (12, 12) of the icon.
# Prints 0 to 3, or fails. Usage: icon_frame FILE R N
ICON_TINTS=(FFEC96 FFD478 FFBC5A FFA43C)
icon_frame() {
  local x=$((40 + $3 * W + 12)) y=$((ROW0 + $2 * LINE + 12)) f
  for f in 0 1 2 3; do
    if "$CHECK" pixel "$1" "$x" "$y" "${ICON_TINTS[f]}" 3 2>/dev/null; then
      echo "$f"
      return 0
    fi
  done
  echo "$1: no page-wait icon frame at ($x, $y)" >&2
  return 1
}

# How many cells of row R, from column 0, hold text before the first empty
# one (at most N). Usage: typed_cells FILE R N
typed_cells() {
  local y=$((ROW0 + $2 * LINE)) k
  for ((k = 0; k < $3; ++k)); do
    "$CHECK" count "$1" $((40 + k * W)) "$y" "$W" 20 "$TEXT" 1 2>/dev/null || break
  done
  echo "$k"
}
