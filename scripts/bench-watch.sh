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

. "$root/scripts/bench-session.sh"
bench_build Kestrafold kf_watch_bench
bench_session_start

# A wineserver of our own in the foreground, so that its CPU time can be read by its process id.
wineserver -f -p >/dev/null 2>&1 &
server=$!
bench_pids+=("$server")
sleep 0.5

echo "Running the watcher's benchmark under $(wine --version) on $display" >&2
wine "$build/bench/kf_watch_bench.exe" --kestrafold "$(winepath -w "$build/app/Kestrafold.exe")" \
  --wineserver-pid "$server" "$@"
