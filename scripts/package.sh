#!/usr/bin/env bash
# Builds the release Kestrafold.exe with mingw-w64 and writes what a Windows user downloads into
# build/dist/:
#   Kestrafold-<version>-win64.zip            the exe, README.txt and the help pages, to unzip anywhere
#   Kestrafold-<version>-win64-installer.exe  a per-user installer (no administrator rights)
#   SHA256SUMS, winget/Quorvell.Kestrafold.yaml  the files' sums, a winget manifest of the installer
# The version is the CMake project version. The build folder is build/package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=$root/build/package
dist=$root/build/dist
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKF_E2E=OFF -DKF_BENCH=OFF \
  -DKF_DIST_DIR="$dist" >/dev/null
cmake --build "$build" -j "$(nproc)" --target dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for file in "Kestrafold-$version-win64.zip" "Kestrafold-$version-win64-installer.exe" SHA256SUMS; do
  [[ -f $dist/$file ]] || { echo "package.sh: $file was not built (is makensis installed?)" >&2; exit 1; }
done
echo "Written to $dist:"
ls -lR "$dist"
