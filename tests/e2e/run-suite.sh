#!/usr/bin/env bash
# Runs one group of end-to-end tests in a fresh Wine prefix and always cleans up after itself.
#
# Usage: run-suite.sh --driver kf_e2e.exe --kestrafold Kestrafold.exe --filter GTEST_FILTER
#                     [--dpi N] [--monitors LAYOUT] [--timeout SECONDS] [--font-dir DIR]
#        run-suite.sh [--dpi N] [--monitors LAYOUT] [--timeout SECONDS] [--font-dir DIR] -- COMMAND [ARGS...]
#
# The second form runs COMMAND (a test script, say) in the prepared prefix and display instead of
# the driver, with WINEPREFIX, DISPLAY, WINEDEBUG and WINEDLLOVERRIDES set.
#
# --font-dir (or $KF_E2E_FONT_DIR): Wine sees only the fonts in DIR, through a fontconfig file of
# the run's own, as on a machine that has no others (e.g. /usr/share/fonts/truetype/dejavu: no
# metric-compatible face for Tahoma, so a wider one stands in).
#
# The X display: $DISPLAY if set, else an Xvfb of our own (1920x1080). With --monitors, a
# multi-monitor Xorg from multimon-x (../shared/tools/multimon-x beside the clone, or
# $KF_MULTIMON_X). Every step has a time limit; on any exit the prefix's processes are ended,
# our X server is stopped and the prefix is deleted.
set -euo pipefail

driver="" program="" filter="" dpi="" monitors="" limit=240 command=() font_dir=${KF_E2E_FONT_DIR:-}
while (($#)); do
  case "$1" in
    --driver) driver=$2; shift 2 ;;
    --kestrafold) program=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --monitors) monitors=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --font-dir) font_dir=$2; shift 2 ;;
    --) shift; command=("$@"); break ;;
    *) echo "run-suite.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if ((${#command[@]} == 0)); then
  [[ -n $driver && -n $program && -n $filter ]] || { echo "run-suite.sh: --driver, --kestrafold and --filter, or -- COMMAND, are required" >&2; exit 2; }
fi

here=$(cd "$(dirname "$0")" && pwd)
started=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/kf-e2e.XXXXXX")
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No Mono or Gecko prompts, no menu entries written for the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid="" multimon="" multimon_display="" relayout_pid=""

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [[ -n $relayout_pid ]]; then
    kill "$relayout_pid" 2>/dev/null || true
    wait "$relayout_pid" 2>/dev/null || true
  fi
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  timeout 20 wineserver -w >/dev/null 2>&1 || true
  if [[ -n $multimon_display ]]; then
    "$multimon" stop -d "$multimon_display" >/dev/null 2>&1 || true
  fi
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  echo "run-suite.sh: finished in $((SECONDS - started)) s with status $status"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step() { # step SECONDS command...: a command with a time limit
  local seconds=$1; shift
  timeout -k 5 "$seconds" "$@"
}

# ---- X display ------------------------------------------------------------------------------
# A $DISPLAY that answers nobody (left over from elsewhere) is no display.
if [[ -n ${DISPLAY:-} ]] && ! timeout 10 xdpyinfo >/dev/null 2>&1; then unset DISPLAY; fi
if [[ -n $monitors ]]; then
  multimon=${KF_MULTIMON_X:-$here/../../../shared/tools/multimon-x}
  [[ -x $multimon ]] || { echo "run-suite.sh: multimon-x not found at $multimon" >&2; exit 1; }
  # multimon-x takes the first display number without a lock file, and Xorg makes that file only
  # once it is under way: two suites started at the same moment (ctest -j, or another checkout's
  # suites) took the same number, and the second one's test talked to the first one's server,
  # each changing the other's monitors under its windows, and one's stop ending the other's
  # display. The number is chosen, and the server started, under a lock held by every suite
  # run from here, from numbers above those multimon-x and the benchmarks choose by themselves.
  # (-o: the Xorg started keeps no copy of the lock.)
  # shellcheck disable=SC2016
  line=$(step 60 flock -o "${TMPDIR:-/tmp}/kf-e2e-multimon-x.lock" bash -c '
    for n in $(seq 120 399); do
      if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
        exec "$1" start -d ":$n" "$2"
      fi
    done
    echo "run-suite.sh: no free display number in :120..:399" >&2
    exit 1' pick "$multimon" "$monitors" | grep '^DISPLAY=' | tail -1)
  multimon_display=${line#DISPLAY=}
  [[ -n $multimon_display ]] || { echo "run-suite.sh: multimon-x did not start" >&2; exit 1; }
  export DISPLAY=$multimon_display
  # The tests change the layout by leaving a file NAME.request holding the new layout in
  # $KF_E2E_RELAYOUT_DIR; it is renamed to NAME.done once xrandr has made the change.
  export KF_E2E_RELAYOUT_DIR=$work/relayout
  mkdir -p "$KF_E2E_RELAYOUT_DIR"
  (
    while :; do
      for request in "$KF_E2E_RELAYOUT_DIR"/*.request; do
        [[ -e $request ]] || continue
        timeout 20 "$multimon" relayout -d "$multimon_display" "$(cat "$request")" >/dev/null 2>&1 || true
        mv "$request" "${request%.request}.done"
      done
      sleep 0.02
    done
  ) &
  relayout_pid=$!
elif [[ -z ${DISPLAY:-} ]]; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "run-suite.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$(head -1 "$work/display")
fi

# ---- Fonts ----------------------------------------------------------------------------------
if [[ -n $font_dir ]]; then
  [[ -d $font_dir ]] || { echo "run-suite.sh: font folder $font_dir does not exist" >&2; exit 1; }
  mkdir -p "$work/fontconfig-cache"
  cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$font_dir</dir>
  <cachedir>$work/fontconfig-cache</cachedir>
</fontconfig>
CONF
  export FONTCONFIG_FILE=$work/fonts.conf
fi

# ---- Prefix ---------------------------------------------------------------------------------
t0=$SECONDS
# Making a prefix now and then fails inside Wine itself ("could not load kernel32.dll", seen
# once in about 150 suite runs here, ten suites starting side by side): that prefix is thrown
# away and made once more. Nothing of the program runs before this point.
if ! step 120 wineboot -i >"$work/wineboot.log" 2>&1; then
  echo "run-suite.sh: wineboot failed, making the prefix once more:" >&2
  cat "$work/wineboot.log" >&2
  step 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  step 120 wineboot -i >"$work/wineboot.log" 2>&1 || { echo "run-suite.sh: wineboot failed" >&2; cat "$work/wineboot.log" >&2; exit 1; }
fi
# Without a window manager windows go exactly where they are put and close at once.
step 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
if [[ -n $dpi ]]; then
  step 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # The density takes effect for the processes of a new wineserver.
  step 30 wineserver -k || true
  step 30 wineserver -w || true
fi
echo "run-suite.sh: prefix ready in $((SECONDS - t0)) s (DISPLAY=$DISPLAY${dpi:+, $dpi DPI}${monitors:+, monitors $monitors}${font_dir:+, fonts only from $font_dir})"

# ---- Tests ----------------------------------------------------------------------------------
t0=$SECONDS
status=0
if ((${#command[@]})); then
  step "$limit" "${command[@]}" || status=$?
else
  [[ -f $program ]] || echo "run-suite.sh: warning: $program does not exist (yet)" >&2
  step "$limit" wine "$driver" --kestrafold="$program" --gtest_filter="$filter" --gtest_color=no || status=$?
fi
echo "run-suite.sh: tests ran in $((SECONDS - t0)) s"
if ((status == 124 || status == 137)); then
  echo "run-suite.sh: the tests did not finish within $limit s" >&2
fi
exit "$status"
