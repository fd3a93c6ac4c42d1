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

build=${KF_BENCH_BUILD:-$root/build/bench}
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKF_E2E=OFF -DKF_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target Kestrafold kf_bench kf_window_farm kf_minimal_window kf_minimal_window_manifest \
  kf_controls_window \
  >/dev/null

prefix=${KF_BENCH_PREFIX:-}
own_prefix=0
if [ -z "$prefix" ]; then
  prefix=$(mktemp -d /tmp/kf-bench-prefix.XXXXXX)
  own_prefix=1
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A display number nobody uses.
display=""
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

xvfb=""
cleanup() {
  wineserver -k 2>/dev/null || true   # ends every process of this prefix, and only those
  wineserver -w 2>/dev/null || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  if [ "$own_prefix" = 1 ]; then rm -rf "$prefix"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "Preparing the Wine prefix $prefix ..." >&2
"$root/scripts/wine-prefix.sh" "$prefix"

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

echo "Running the benchmarks under $(wine --version) on $display (progress below, table at the end)" >&2
wine "$build/bench/kf_bench.exe" "$@"
