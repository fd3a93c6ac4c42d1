#!/usr/bin/env bash
# Builds Kestrafold and its benchmarks with mingw-w64, runs them under Wine on a virtual display
# and prints the results as a markdown table: each operation of the program against a bare
# Win32 program doing the same job, each side's fastest run, lower quartile, median and slowest
# run, and the ratio of the lower quartiles.
# Usage: scripts/bench.sh [--runs 9] [--warmups 2] [--sizes 100,1000,5000]
#                         [--placement-runs 7,3,1] [--no-startup] [--no-settings] [--raw]
#                         [--putback-runs 9] [--all-cpus]
# Everything under Wine (the X server, the wineserver, every program) runs on one CPU unless
# --all-cpus is given: see "One CPU" in bench/README.md.
# KF_BENCH_CPU picks the CPU to pin to (default the last one); KF_BENCH_BUILD sets the build
# folder (default build/bench); KF_BENCH_PREFIX reuses a Wine
# prefix (default: a fresh one, removed afterwards).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

pin=1
args=()
for arg in "$@"; do
  if [ "$arg" = --all-cpus ]; then pin=0; else args+=("$arg"); fi
done

. "$root/scripts/bench-session.sh"
bench_build Kestrafold kf_bench kf_window_farm kf_minimal_window kf_minimal_window_manifest \
  kf_controls_window
# Pinned after the build, so that only what is timed shares the one CPU; the Xvfb and the
# wineserver started below inherit it.
if [ "$pin" = 1 ]; then
  cpu=${KF_BENCH_CPU:-$(($(nproc) - 1))}
  taskset -cp "$cpu" $$ >/dev/null
  echo "Pinned to CPU $cpu (--all-cpus to use every CPU)" >&2
fi
bench_session_start

echo "Running the benchmarks under $(wine --version) on $display (progress below, table at the end)" >&2
wine "$build/bench/kf_bench.exe" "${args[@]}"
