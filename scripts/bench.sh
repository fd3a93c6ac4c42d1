#!/usr/bin/env bash
# Builds Kestrafold and its benchmarks with mingw-w64, runs them under Wine on a virtual display
# and prints the results as a markdown table: each operation of the program against a bare
# Win32 program doing the same job, each side's fastest, median and slowest run, and the ratio
# of the fastest runs.
# Usage: scripts/bench.sh [--runs 9] [--warmups 2] [--sizes 100,1000,5000]
#                         [--placement-runs 7,3,1] [--no-startup] [--no-settings] [--raw]
# KF_BENCH_BUILD sets the build folder (default build/bench); KF_BENCH_PREFIX reuses a Wine
# prefix (default: a fresh one, removed afterwards).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

. "$root/scripts/bench-session.sh"
bench_build Kestrafold kf_bench kf_window_farm kf_minimal_window kf_minimal_window_manifest \
  kf_controls_window
bench_session_start

echo "Running the benchmarks under $(wine --version) on $display (progress below, table at the end)" >&2
wine "$build/bench/kf_bench.exe" "$@"
