#!/usr/bin/env bash
# Installs what is missing, builds Kestrafold.exe and runs it under Wine.
# With a display ($DISPLAY) the program runs there until you close it. Without one it runs on a
# virtual display for a few seconds and leaves a screenshot in build/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" win
exe="$root/build/win/app/Kestrafold.exe"
prefix=${KF_WINEPREFIX:-$root/build/wineprefix}
"$root/scripts/wine-prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  wine "$exe"
  exit 0
fi

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
wine "$exe" &
sleep "${KF_RUN_SECONDS:-4}"
import -window root "$root/build/screenshot.png"
echo "No display: Kestrafold ran on a virtual one; screenshot saved to $root/build/screenshot.png"
