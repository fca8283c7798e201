#!/usr/bin/env bash
# The Debian package as a user gets it: built with cpack, unpacked into a scratch root, every
# file where Debian expects it, lintian without errors, the manual page rendering cleanly, the
# menu entry and the metainfo valid, and the program in it running.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/cszumra_*.deb)
dpkg -x "$deb" "$scratch/root"
# The window's words need SDL2_ttf and the font it opens by its path.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-ttf-2.0-0 fonts-dejavu-core; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
root=$scratch/root
id=org.cszumra.Cszumra

expected=(
  usr/bin/cszumra
  usr/bin/cszumra-results
  usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml
  usr/share/man/man1/cszumra.1.gz
  usr/share/man/hu/man1/cszumra.1.gz
  usr/share/man/man1/cszumra-results.1.gz
  usr/share/man/hu/man1/cszumra-results.1.gz
  usr/share/doc/cszumra/copyright
  usr/share/doc/cszumra/changelog.Debian.gz
  usr/share/doc/cszumra/README.md
)
for n in 16 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${n}x$n/apps/$id.png"); done
for f in "${expected[@]}"; do [ -f "$root/$f" ] || fail "missing /$f"; done
unexpected=$(cd "$root" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$unexpected" ] || fail "files nobody expects: $unexpected"
[ -x "$root/usr/bin/cszumra" ] || fail "/usr/bin/cszumra is not executable"
[ -x "$root/usr/bin/cszumra-results" ] || fail "/usr/bin/cszumra-results is not executable"

# Each icon a PNG of its directory's size.
for n in 16 24 32 48 64 128 256; do
  file -b "$root/usr/share/icons/hicolor/${n}x$n/apps/$id.png" | grep -q "^PNG image data, $n x $n," ||
    fail "the ${n}x$n icon is not a $n x $n PNG"
done

# lintian: no errors. Its warnings are listed by the build's notes, not failed on.
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$scratch/lintian.log" || true
! grep -q '^E:' "$scratch/lintian.log" || fail "lintian reports errors"

# The manual page renders, without a warning, and has its sections.
page=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/cszumra.1.gz" 2>"$scratch/man.err")
[ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "man warns"; }
for section in NAME SYNOPSIS DESCRIPTION KEYS "LOOKING BACK" ENVIRONMENT FILES "EXIT STATUS"; do
  grep -q "^$section" <<<"$page" || fail "the manual page has no $section section"
done
for setting in CSZUMRA_HEADLESS CSZUMRA_SURFACE CSZUMRA_TRACE CSZUMRA_SNAPSHOTS CSZUMRA_EXPLAIN; do
  grep -q "$setting" <<<"$page" || fail "the manual page does not tell of $setting"
done

grep -q CSZUMRA_LANG <<<"$page" || fail "the manual page does not tell of CSZUMRA_LANG"

# The Hungarian page, as man finds it for a Hungarian reader, without a warning.
hu=$(MANPATH="$root/usr/share/man" MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -L hu cszumra \
     2>"$scratch/man-hu.err")
[ ! -s "$scratch/man-hu.err" ] || { cat "$scratch/man-hu.err" >&2; fail "man -L hu warns"; }
for section in NÉV ÁTTEKINTÉS LEÍRÁS BILLENTYŰK VISSZATEKINTÉS KÖRNYEZET FÁJLOK "KILÉPÉSI ÁLLAPOT"; do
  grep -q "^$section" <<<"$hu" || fail "the Hungarian manual page has no $section section"
done
for setting in CSZUMRA_HEADLESS CSZUMRA_SURFACE CSZUMRA_TRACE CSZUMRA_SNAPSHOTS CSZUMRA_EXPLAIN CSZUMRA_LANG; do
  grep -q "$setting" <<<"$hu" || fail "the Hungarian manual page does not tell of $setting"
done
grep -q 'Cohen–Sutherland-féle szakaszvágás' <<<"$hu" || fail "man -L hu shows no Hungarian page"

# The desktop entry and the metainfo in Hungarian too.
entry="$root/usr/share/applications/$id.desktop"
for key in 'Name\[hu\]' 'Comment\[hu\]'; do
  grep -q "^$key=" "$entry" || fail "the desktop entry has no $key"
done
grep -q '<summary xml:lang="hu">' "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no Hungarian summary"
grep -q '<p xml:lang="hu">' "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no Hungarian description"

# Looking back, told in the manual page and the metainfo.
grep -A3 '^LOOKING BACK' <<<"$page" | grep -q 'wheel' ||
  fail "the manual page's LOOKING BACK section does not tell of the wheel"
grep -q 'back and forward buttons' "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not tell of looking back"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log" >&2; fail "metainfo invalid"; }
grep -q "^Icon=$id$" "$root/usr/share/applications/$id.desktop" || fail "the entry names another icon"

# The packaged program itself runs its whole demonstration.
printf '%15s' | CSZUMRA_HEADLESS=1 "$root/usr/bin/cszumra" >"$scratch/run.out" 2>&1 ||
  { cat "$scratch/run.out" >&2; fail "the packaged program did not run to its end"; }
# And speaks Hungarian in a Hungarian locale.
printf '%15s' | LANGUAGE= LC_ALL= LC_MESSAGES= LANG=hu_HU.UTF-8 CSZUMRA_HEADLESS=1 \
  CSZUMRA_EXPLAIN=1 "$root/usr/bin/cszumra" >"$scratch/run-hu.out" 2>&1 ||
  { cat "$scratch/run-hu.out" >&2; fail "the packaged program did not run in Hungarian"; }
head -1 "$scratch/run-hu.out" | grep -q '^Az 1. szakasz (az 5 közül)' ||
  fail "the packaged program does not speak Hungarian for LANG=hu_HU.UTF-8"

# cszumra-results beside it: its manual pages render, and it reads the results of a practice run
# of the packaged program, answered "show me" throughout.
for lang in en hu; do
  MANPATH="$root/usr/share/man" MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -L $lang \
    cszumra-results >"$scratch/man-results.out" 2>"$scratch/man-results.err"
  [ ! -s "$scratch/man-results.err" ] ||
    { cat "$scratch/man-results.err" >&2; fail "man -L $lang cszumra-results warns"; }
  grep -q "^$([ $lang = hu ] && echo 'KILÉPÉSI KÓD' || echo 'EXIT STATUS')" "$scratch/man-results.out" ||
    fail "the $lang manual page of cszumra-results has no exit status"
done
for _ in $(seq 200); do echo '?'; done | CSZUMRA_HEADLESS=1 CSZUMRA_PRACTICE=31415 CSZUMRA_RESULTS="$scratch/anna.json" \
  "$root/usr/bin/cszumra" >/dev/null 2>&1 || fail "the packaged program did not practise to its end"
LANGUAGE= LC_ALL= LANG=C.UTF-8 "$root/usr/bin/cszumra-results" "$scratch/anna.json" >"$scratch/table" ||
  fail "the packaged cszumra-results did not read the results"
grep -Eq "^$scratch/anna.json +set 31415 +complete +0/" "$scratch/table" ||
  { cat "$scratch/table" >&2; fail "the packaged cszumra-results tells another table"; }
echo "package_test: $(basename "$deb") passed"
