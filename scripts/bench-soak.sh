#!/usr/bin/env bash
# Builds Kestrafold and the watcher's soak benchmark with mingw-w64 and runs it under Wine on a
# two-monitor display from multimon-x: the watcher runs for --minutes (default 35) while the
# benchmark opens, renames, moves and closes windows of other processes, hangs some, and uses
# the icon's menu; this script changes the monitors every --relayout-minutes (default 4), going
# round a few layouts. Prints the watcher's private bytes, handles, GDI and USER objects minute
# by minute and a markdown table of their growth after the first five minutes (not part of the
# test command). Not pinned to one CPU: the run is about growth, not speed.
# Usage: scripts/bench-soak.sh [--minutes 35] [--seed N] [--action-ms 2500]
#                              [--relayout-minutes 4]
# KF_BENCH_BUILD sets the build folder (default build/bench); KF_BENCH_PREFIX reuses a Wine
# prefix (default: a fresh one, removed afterwards).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

relayout_minutes=4
args=()
while (($#)); do
  if [ "$1" = --relayout-minutes ]; then relayout_minutes=$2; shift 2; else args+=("$1"); shift; fi
done

layouts=("1920x1080+0+0,1280x1024+1920+0" "1920x1080+0+0" "1920x1080+0+0,1280x1024-1280+0"
  "1920x1080+0+0,1024x768+1920+0,1280x1024-1280+0")
bench_monitors=${layouts[0]}
. "$root/scripts/bench-session.sh"
bench_build Kestrafold kf_soak_bench
bench_session_start

(
  n=0
  while sleep $((relayout_minutes * 60)); do
    n=$(((n + 1) % ${#layouts[@]}))
    echo "$(date -u +%H:%M:%S) monitors: ${layouts[$n]}" >&2
    bench_relayout "${layouts[$n]}"
  done
) &
bench_pids+=("$!")

echo "Running the watcher's soak under $(wine --version) on $display" >&2
wine "$build/bench/kf_soak_bench.exe" --kestrafold "$(winepath -w "$build/app/Kestrafold.exe")" \
  "${args[@]}"
