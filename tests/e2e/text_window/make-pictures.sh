#!/usr/bin/env bash
# Rebuilds this case's pictures with our encoder: solid-colour 24-bit BMPs.
# Usage: make-pictures.sh PICENC (build/zel-picenc)
set -euo pipefail
picenc=$1
grp=$(dirname "$0")/game/grp
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# solid W H RR GG BB: W x H pixels of one colour as PPM on stdout.
solid() {
  printf 'P6\n%d %d\n255\n' "$1" "$2"
  local n
  for ((n = 0; n < $1 * $2; ++n)); do printf "\\x$3\\x$4\\x$5"; done
}
# The background: 16 x 16 dark blue (the rest of the screen is the fill colour).
solid 16 16 28 1E C8 >"$tmp/bg.ppm"
# Two 20 x 20 characters that overlap by 10 columns: green, then yellow.
solid 20 20 14 C8 3C >"$tmp/c1.ppm"
solid 20 20 F0 F0 00 >"$tmp/c2.ppm"
# The page icon: four 8 x 8 frames stacked, each its own colour.
{
  printf 'P6\n8 32\n255\n'
  for c in 'FF 00 FF' '00 FF FF' 'FF 80 00' '80 80 FF'; do
    solid 8 8 $c | tail -c 192
  done
} >"$tmp/pgicon.ppm"
for p in bg c1 c2 pgicon; do "$picenc" bmp24 "$tmp/$p.ppm" "$grp/$p.bmp"; done
