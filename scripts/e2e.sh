#!/usr/bin/env bash
# Runs the end-to-end suites: the real Kestrafold.exe under Wine, driven by kf_e2e.exe.
# Builds build/win first when it is missing or out of date. Without a DISPLAY the suites run on
# a virtual one (Xvfb). Extra arguments go to ctest (e.g. -R e2e_shell).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" win
cmd=(ctest --test-dir "$root/build/win" --output-on-failure "$@")
if [ -n "${DISPLAY:-}" ] && ! timeout 10 xdpyinfo >/dev/null 2>&1; then unset DISPLAY; fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "${cmd[@]}"
fi
exec "${cmd[@]}"
