#!/usr/bin/env bash
# Builds Kestrafold and the watcher's benchmark with mingw-w64, runs it under Wine on a virtual
# display and prints the results as a markdown table: the watcher's reaction time, rename time
# and cost while idle, with N visible windows of another process open, with the window events
# and with the survey alone.
# Usage: scripts/bench-watch.sh [--sizes 100,1000] [--windows 50] [--idle-seconds 60]
#                               [--renames 5] [--menu-samples 10] [--during-run-samples 5]
#                               [--all-cpus]
# Everything under Wine (the X server, the wineserver, every program) runs on one CPU unless
# --all-cpus is given, as in scripts/bench.sh: other work on the machine then takes turns with
# it instead of running beside it.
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
bench_build Kestrafold kf_watch_bench kf_window_farm
if [ "$pin" = 1 ]; then
  cpu=${KF_BENCH_CPU:-$(($(nproc) - 1))}
  taskset -cp "$cpu" $$ >/dev/null
  echo "Pinned to CPU $cpu (--all-cpus to use every CPU)" >&2
fi
bench_session_start

# A wineserver of our own in the foreground, so that its CPU time can be read by its process id.
wineserver -f -p >/dev/null 2>&1 &
server=$!
bench_pids+=("$server")
sleep 0.5

echo "Running the watcher's benchmark under $(wine --version) on $display" >&2
wine "$build/bench/kf_watch_bench.exe" --kestrafold "$(winepath -w "$build/app/Kestrafold.exe")" \
  --farm "$(winepath -w "$build/bench/kf_window_farm.exe")" --wineserver-pid "$server" \
  "${args[@]}"
