#!/usr/bin/env bash
# alone_test.sh BINARY - a program built on the layer alone runs headless: it draws, reads a key
# from standard input, and its trace holds its calls; it links none of the lesson's libraries.
set -euo pipefail
binary=$1
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
out=$(printf 'x' | CSZUMRA_HEADLESS=1 CSZUMRA_SURFACE=8x6 CSZUMRA_TRACE="$trace" "$binary")
[ "$out" = "key 120, pixel 14" ] || { echo "alone_test: it said '$out'" >&2; exit 1; }
expected='DetectGraph
InitGraph 8 6
SetColor 14
Rectangle 1 1 6 4
ReadKey 120'
[ "$(cat "$trace")" = "$expected" ] || { echo "alone_test: its trace was:" >&2; cat "$trace" >&2; exit 1; }
# Nothing of the lesson's went into it: no word of the catalogue is in the binary.
if grep -q "Cohen" "$binary"; then
  echo "alone_test: the binary holds the lesson's words" >&2
  exit 1
fi
