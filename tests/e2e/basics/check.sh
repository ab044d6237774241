[ "$RC" -eq 0 ] || { echo "harness exit $RC: $(cat "$STDERR")"; exit 1; }
$CHECK bmp first.bmp 800 600
$CHECK bmp second.bmp 800 600
$CHECK wav audio.wav
[ -f boxes.txt ] && [ -f opened.txt ]
