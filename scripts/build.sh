#!/usr/bin/env bash
# Builds Kestrafold.exe (and the end-to-end driver) with mingw-w64 into build/win,
# and the native core with its unit tests (ASan + UBSan) into build/native.
# Usage: scripts/build.sh [win|native|fuzz|all]   (default: all but fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-default}
jobs=${KF_JOBS:-$(nproc)}
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)

# The Windows build is made exactly as the README's "By hand" commands make it, with CMake's
# default generator (Unix Makefiles), so that a build that never ends cannot pass unseen. A
# build/win from an older checkout made with another generator is configured afresh.
build_win() {
  if [[ -f $root/build/win/CMakeCache.txt ]] &&
    ! grep -q '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles$' "$root/build/win/CMakeCache.txt"; then
    rm -rf "$root/build/win"
  fi
  (
    cd "$root"
    cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
    timeout 1800 cmake --build build/win -j"$jobs"
  )
}
build_native() {
  cmake -S "$root" -B "$root/build/native" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON >/dev/null
  cmake --build "$root/build/native" -j "$jobs"
}
build_fuzz() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKF_FUZZ=ON >/dev/null
  cmake --build "$root/build/fuzz" -j "$jobs"
}
case "$what" in
  win) build_win ;;
  native) build_native ;;
  fuzz) build_fuzz ;;
  all) build_native; build_win; build_fuzz ;;
  default) build_native; build_win ;;
  *) echo "usage: $0 [win|native|fuzz|all]" >&2; exit 2 ;;
esac
