#!/usr/bin/env bash
# core_links_test.sh BINARY... - the core's test binaries load neither X11 nor libpng: what ldd
# lists for each (every shared library the loader would map, those of its libraries included).
set -euo pipefail
status=0
for binary in "$@"; do
  libraries=$(ldd "$binary")
  if grep -E 'libX11|libpng' <<<"$libraries"; then
    echo "core_links_test: $binary loads the libraries above" >&2
    status=1
  fi
done
exit $status
