# Each fault's caption and text, and the debug lines that show the script going on.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
diff -u "$(dirname "$0")/expected-boxes.txt" boxes.txt
