#!/usr/bin/env bash
# Builds Kestrafold.exe (and the end-to-end driver) with mingw-w64 into build/win,
# and the native core with its unit tests (ASan + UBSan) into build/native.
# Usage: scripts/build.sh [win|native|fuzz|all]   (default: all but fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-default}
jobs=$(nproc)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)

build_win() {
  cmake -S "$root" -B "$root/build/win" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$root/build/win" -j "$jobs"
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
