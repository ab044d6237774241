# Region checks on the harness's shots (800 x 600, 24-bit, bottom-up rows):
# sourced by check scripts.

# count FILE X0 Y0 X1 Y1 RRGGBB: how many pixels of the rectangle (inclusive)
# have that colour, within 8 per channel (glyphs at full coverage come out a
# little below the text colour).
count() {
  local file=$1 x0=$2 y0=$3 x1=$4 y1=$5 want
  want=$6
  local bits row y n=0
  bits=$(od -An -tu4 -j10 -N4 "$file" | tr -d ' ')
  row=$(((800 * 3 + 3) / 4 * 4))
  for ((y = y0; y <= y1; ++y)); do
    n=$((n + $(od -An -tu1 -v -w3 -j $((bits + (599 - y) * row + x0 * 3)) -N $(((x1 - x0 + 1) * 3)) "$file" |
      awk -v r=$((16#${want:0:2})) -v g=$((16#${want:2:2})) -v b=$((16#${want:4:2})) '
        function near(x, v) { return x - v <= 8 && v - x <= 8 }
        { if (near($1, b) && near($2, g) && near($3, r)) c++ } END { print c + 0 }')))
  done
  echo $n
}

# some FILE X0 Y0 X1 Y1 RRGGBB: at least one pixel of the rectangle has it.
some() {
  local n
  n=$(count "$@")
  [ "$n" -gt 0 ] || { echo "no $6 in ($2,$3)-($4,$5) of $1"; return 1; }
}

# none FILE X0 Y0 X1 Y1 RRGGBB: no pixel of the rectangle has it.
none() {
  local n
  n=$(count "$@")
  [ "$n" -eq 0 ] || { echo "$n pixels $6 in ($2,$3)-($4,$5) of $1"; return 1; }
}
