# Set buttons in their strip frames (normal red, hover green, pressed blue);
# the click ends the button wait with the button's index in reg.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
diff -u "$(dirname "$0")/expected-boxes.txt" boxes.txt
N=C80000 H=00C800 P=0000C8
# shot      button 0 button 1
while read -r shot a b _; do
  $CHECK pixel "$shot" 110 110 "$a"
  $CHECK pixel "$shot" 110 210 "$b"
done <<TABLE
shown.bmp   $N $N
hover.bmp   $N $H
after.bmp   $N $P
TABLE
