# Sourced by the benchmark scripts: builds into build/bench, and gives the benchmark a Wine prefix
# of its own (KF_BENCH_PREFIX reuses one) on an Xvfb of its own, or, with bench_monitors set to
# a layout, on a multi-monitor display from multimon-x (../shared/tools/multimon-x beside the
# clone, or $KF_MULTIMON_X; bench_relayout LAYOUT changes it); on exit the prefix's processes,
# the X server and any process listed in bench_pids are ended and a prefix of our own is removed.
# Needs $root set to the repository.

bench_build() { # bench_build TARGET...
  build=${KF_BENCH_BUILD:-$root/build/bench}
  local gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKF_E2E=OFF -DKF_BENCH=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target "$@" >/dev/null
}

bench_pids=()
bench_session_start() {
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

  trap bench_session_end EXIT
  trap 'exit 130' INT TERM

  echo "Preparing the Wine prefix $prefix ..." >&2
  "$root/scripts/wine-prefix.sh" "$prefix"

  if [ -n "${bench_monitors:-}" ]; then
    multimon=${KF_MULTIMON_X:-$root/../shared/tools/multimon-x}
    "$multimon" start -d "$display" "$bench_monitors" >/dev/null || { echo "multimon-x did not start" >&2; exit 1; }
    bench_multimon=$display
  else
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    bench_xvfb=$!
  fi
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

bench_relayout() { # bench_relayout LAYOUT: on a display from multimon-x
  timeout 20 "$multimon" relayout -d "$bench_multimon" "$1" >/dev/null 2>&1 || true
}

bench_session_end() {
  wineserver -k 2>/dev/null || true   # ends every process of this prefix, and only those
  wineserver -w 2>/dev/null || true
  if [ -n "${bench_multimon:-}" ]; then "$multimon" stop -d "$bench_multimon" >/dev/null 2>&1 || true; fi
  local pid
  for pid in "${bench_pids[@]}" ${bench_xvfb:-}; do
    kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  done
  if [ "${own_prefix:-0}" = 1 ]; then rm -rf "$prefix"; fi
}
