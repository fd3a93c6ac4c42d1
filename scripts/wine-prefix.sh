#!/usr/bin/env bash
# Prepares a Wine prefix for running Kestrafold: no Mono/Gecko prompts, and windows placed
# exactly where asked when no window manager runs.
# Usage: scripts/wine-prefix.sh PREFIX [LOGPIXELS]
set -euo pipefail
prefix=$1
dpi=${2:-}
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
if [ ! -f "$prefix/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
if [ -n "$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
fi
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
