#!/usr/bin/env bash
# Plots the cost of a whole headless run against the surface's pixel count, next to its floor
# (allocating and clearing the surface's bytes once), as bench/headless_cost.png.
#
# Usage: bench/plot.sh [BUILD_DIR [RUNS]]   (default build-bench, 5 runs per size)
# Builds the program and the driver in BUILD_DIR (Release), measures every size from 640 x 480
# to 16384 x 16384, keeps the table beside the picture (bench/headless_cost.tsv) and plots it.
# Needs gnuplot (Debian: gnuplot-nox).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-5}
if ! command -v gnuplot >/dev/null; then
  echo "bench/plot.sh: needs gnuplot (apt-get install gnuplot-nox)" >&2
  exit 1
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target cszumra cszumra_headless_cost >/dev/null
"$build"/bench/cszumra_headless_cost --runs "$runs" "$build"/cszumra > bench/headless_cost.tsv
cat bench/headless_cost.tsv

machine="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) CPUs"
gnuplot <<GNUPLOT
set terminal pngcairo size 960,640 font ",11"
set output "bench/headless_cost.png"
set title "A whole headless run (15 keys) against allocating and clearing the surface once\n\
{/*0.8 ${machine}; median of ${runs} runs each, process start included in both}"
set logscale xy
set format x "10^{%T}"
set xlabel "pixels of the surface (640 x 480 to 16384 x 16384)"
set ylabel "wall time from fork to exit, ms"
set key top left
set grid
plot "bench/headless_cost.tsv" using 2:3 with linespoints lw 2 pt 7 title "cszumra, headless", \
     "" using 2:4 with linespoints lw 2 pt 5 title "floor: malloc + memset + free in a child", \
     "" using 2:(\$4*1.5) with lines dt 2 lc rgb "gray40" title "1.5 x the floor"
GNUPLOT
echo "bench/plot.sh: wrote bench/headless_cost.png"
