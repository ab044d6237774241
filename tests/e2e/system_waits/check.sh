# The two confirmations took the answers queued at 1000 and 1100, so the wait
# ended between them and the pause lasted until the click.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
diff -u "$(dirname "$0")/expected-boxes.txt" boxes.txt
