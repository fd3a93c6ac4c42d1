#!/usr/bin/env bash
# Builds Kestrafold and the watcher's benchmark with mingw-w64, runs it under Wine on a virtual
# display and prints the results as a markdown table: the watcher's reaction time and its cost
# while idle, with the window events and with the survey alone.
# Usage: scripts/bench-watch.sh [--windows 50] [--idle-windows 100] [--idle-seconds 60]
# KF_BENCH_BUILD sets the build folder (default build/bench); KF_BENCH_PREFIX reuses a Wine
# prefix (default: a fresh one, removed afterwards).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=${KF_BENCH_BUILD:-$root/build/bench}
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKF_E2E=OFF -DKF_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target Kestrafold kf_watch_bench >/dev/null

prefix=${KF_BENCH_PREFIX:-}
own_prefix=0
if [ -z "$prefix" ]; then
  prefix=$(mktemp -d /tmp/kf-bench-prefix.XXXXXX)
  own_prefix=1
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A display number nobody uses.
display=""
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

xvfb="" server=""
cleanup() {
  wineserver -k 2>/dev/null || true   # ends every process of this prefix, and only those
  wineserver -w 2>/dev/null || true
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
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

# A wineserver of our own in the foreground, so that its CPU time can be read by its process id.
wineserver -f -p >/dev/null 2>&1 &
server=$!
sleep 0.5

echo "Running the watcher's benchmark under $(wine --version) on $display" >&2
wine "$build/bench/kf_watch_bench.exe" --kestrafold "$(winepath -w "$build/app/Kestrafold.exe")" \
  --wineserver-pid "$server" "$@"
