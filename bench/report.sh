#!/usr/bin/env bash
# Measures every figure in one go on a Release build and prints each against its floor or peer:
# the primitives against SDL2_gfx and against the floor of the cache lines they cover, the
# present against a copy, a step's repaint against a whole present, recording a stage against a
# step's repaint, a 16384 x 16384 headless run against allocating and clearing it, and the
# start-up against its budget and a bare SDL window, and whole windowed runs with looking back at
# 4K, 16384 x 16384 and 32767 x 32767 against their memory bound.
# BENCHMARKS.md quotes its output.
#
# Usage: bench/report.sh [BUILD_DIR]   (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" \
  --target cszumra cszumra_bench cszumra_headless_cost cszumra_startup >/dev/null

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
memory=$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)
echo "machine: $cpu, nproc $(nproc), $memory; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# Repetitions interleaved at random, so a change in the machine's load hits both sides of a pair.
if ! "$build"/bench/cszumra_bench --benchmark_repetitions=9 \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
  --benchmark_out="$build"/bench.json --benchmark_out_format=json >"$build"/bench.log 2>&1; then
  cat "$build"/bench.log >&2
  exit 1
fi
python3 - "$build"/bench.json <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
med = {r["run_name"]: r["real_time"] / 1e3 for r in runs if r.get("aggregate_name") == "median"}
def row(what, ours, peer, goal, higher_is_better):
    ratio = med[peer] / med[ours] if higher_is_better else med[ours] / med[peer]
    ok = ratio >= goal if higher_is_better else ratio <= goal
    sign = ">=" if higher_is_better else "<="
    verdict = "met" if ok else "MISSED"
    print(f"{what:<40}{med[ours]:>11.1f}{med[peer]:>12.1f}{ratio:>9.2f}"
          f"   {sign} {goal:<5} {verdict}")
print(f"{'median of 9, microseconds':<40}{'ours':>11}{'peer/floor':>12}{'ratio':>9}   goal")
for p in ["ThinLine", "ThickLine", "DottedLine", "Circle5", "Rectangle"]:
    row(f"{p}: gfx / ours", f"BM_{p}_ours", f"BM_{p}_gfx", 3, True)
    # The floor: one byte into each cache line the shapes cover. gfx / floor is about the most
    # any rasterizer of this bitmap could reach against SDL2_gfx in this run.
    ours, gfx, floor = (med[f"BM_{p}_{k}"] for k in ["ours", "gfx", "floor"])
    print(f"{'  floor; ours / floor, gfx / floor':<40}{'':>11}{floor:>12.1f}"
          f"{ours / floor:>9.2f}{gfx / floor:>9.2f}")
for s in ["1920x1080", "3840x2160", "7680x4320"]:
    row(f"Present {s}: present / memcpy", f"BM_Present_{s}", f"BM_Memcpy_{s}", 1.5, False)
for s in ["1920x1080", "7680x4320"]:
    for k in ["StepRepaint", "StepRepaintLongest"]:
        name, present = f"BM_{k}_{s}", f"BM_Present_{s}"
        share = next(r["dirty_share"] for r in runs if r.get("run_name") == name)
        print(f"{k + ' ' + s + ': / present':<40}{med[name]:>11.1f}{med[present]:>12.1f}"
              f"{med[name] / med[present]:>9.2f}   (its bands: {share:.1%} of the surface)")
    # Recording the stage a step leaves (the step drawn too), beside that step's repaint.
    for k, repaint in [("StageRecord", "StepRepaint"), ("StageRecordLongest", "StepRepaintLongest")]:
        name, step = f"BM_{k}_{s}", f"BM_{repaint}_{s}"
        print(f"{k + ' ' + s + ': / repaint':<40}{med[name]:>11.1f}{med[step]:>12.1f}"
              f"{med[name] / med[step]:>9.2f}")
PY
echo
echo "headless run at 16384x16384 against its floor (median of 7):"
"$build"/bench/cszumra_headless_cost --runs 7 --sizes 16384x16384 "$build"/cszumra
echo
echo "start-up under Xvfb, window filling the 1920x1080 screen:"
"$build"/bench/cszumra_startup --runs 9 "$build"/cszumra | tail -1
echo
echo "whole runs with looking back in the window, their peak memory (the page: bench/memory.py):"
/usr/bin/python3 bench/memory.py --skip-page "$build" | tail -n +2
