# A malformed scenario ends with status 1 and names the line.
[ "$RC" -eq 1 ]
grep -q "line 2" "$STDERR"
