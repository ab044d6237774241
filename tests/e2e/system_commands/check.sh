# debug's texts, the caption and the return to the title; the second run's
# caption with a memo.
[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
[ "$RC2" -eq 0 ] || { echo "second run: harness exit $RC2: $(cat "$STDERR2")"; exit 1; }
here=$(dirname "$0")
diff -u "$here/expected-boxes.txt" boxes.txt
# The return to the title sets the caption back to the title alone.
[ "$(cat title.txt)" = "最初の題" ] || { echo "title: $(cat title.txt)"; exit 1; }
[ "$(cat second/title.txt)" = "二番目の題 － メモ" ] || { echo "second title: $(cat second/title.txt)"; exit 1; }
[ "$(cat opened.txt)" = "https://example.org/manual" ] || { echo "opened: $(cat opened.txt)"; exit 1; }
