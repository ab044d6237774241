# Every ud kind ends on its new picture; the cross-fade and the rule wipe are
# checked exactly in the middle, from the kernels' arithmetic.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
A=(200 40 10) B=(20 100 240)
hex() { printf '%02X%02X%02X' "$1" "$2" "$3"; }
a=$(hex "${A[@]}") b=$(hex "${B[@]}")
# Corners, centre and a few points between.
all() {
  for xy in "0 0" "799 0" "0 599" "799 599" "400 300" "200 150" "600 450" "13 587"; do
    $CHECK pixel "$1" $xy "$2"
  done
}
# Kinds 0 to 40 and -1 in turn, each from the other fill (B first). 19 and 23
# zoom into the old picture and hold it; 21 shrinks the old one away.
all k00.bmp "$b"
for k in $(seq 1 40) -1; do
  if [ "$k" = -1 ]; then f=kminus1.bmp want=$a; else f=$(printf 'k%02d.bmp' "$k"); fi
  [ "$k" != -1 ] && { [ $((k % 2)) -eq 1 ] && want=$a || want=$b; }
  case $k in 19 | 23) want=$b ;; esac
  all "$f" "$want"
done
# Iris close (25, B inside A) and open (26, B inside A) halfway.
$CHECK pixel iris25.bmp 400 300 "$b"
$CHECK pixel iris25.bmp 0 0 "$a"
$CHECK pixel iris26.bmp 400 300 "$b"
$CHECK pixel iris26.bmp 799 599 "$a"

# Cross-fade B -> A over 5120 ms: p = elapsed * 256 / 5120, and each colour
# byte is old + (((new - old) * p) >> 8). Even p give the same bytes on the
# plain path and on the two-pixel one ((p >> 1) over 128).
for e in 411 2009 3811 4729; do
  p=$((e * 256 / 5120))
  c=()
  for i in 0 1 2; do c+=($((B[i] + (((A[i] - B[i]) * p) >> 8)))); done
  all "fade_$(printf %04d "$e").bmp" "$(hex "${c[@]}")"
done

# Rule wipe A -> B through ramp.msk (rule byte at column x: x * 256 / 800, the
# same on every row) over 5120 ms on the 1/512 scale: s = ((elapsed << 9) /
# 5120) << 1, w = (r + 256 - s) >> 1 clamped to 0..128, and each byte is
# new + (((old - new) * w) >> 7). Where r >= s the plain path keeps the old
# picture (w 128); the two-pixel path, which runs on x86, takes
# min(255, r + 256 - s) >> 1 = 127 there.
case "$(uname -m)" in x86_64 | i?86) pairs=1 ;; *) pairs=0 ;; esac
for e in 615 1295 1975 2485; do
  s=$((((e << 9) / 5120) << 1))
  f="rule_$(printf %04d "$e").bmp"
  for x in 0 5 97 211 330 398 401 517 640 700 799; do
    r=$((x * 256 / 800))
    v=$((r + 256 - s))
    if [ $pairs -eq 1 ]; then
      v=$((v < 0 ? 0 : (v > 255 ? 255 : v))) w=$((v >> 1))
    else
      w=$((v >> 1)) && w=$((w < 0 ? 0 : (w > 128 ? 128 : w)))
    fi
    c=()
    for i in 0 1 2; do c+=($((B[i] + (((A[i] - B[i]) * w) >> 7)))); done
    for y in 0 299 599; do $CHECK pixel "$f" "$x" "$y" "$(hex "${c[@]}")"; done
  done
done
# The rule picture loaded without a message.
[ "$(grep -vc '終了してもよろしいですか' boxes.txt)" -eq 0 ] || { echo "boxes: $(cat boxes.txt)"; exit 1; }
