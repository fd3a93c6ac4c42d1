#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   0. every relative link and picture in the documentation points to a file that exists;
#   1. the core's unit tests, natively, under AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. a bounded run of each fuzz target (KF_FUZZ_SECONDS, default 60 s each);
#   3. the end-to-end suites: the real Kestrafold.exe under Wine on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== Links and pictures in the documentation"
"$root/scripts/check-links.sh" --self-test
"$root/scripts/check-links.sh"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" all

echo "== The Windows build is complete: building again does nothing"
again=$(cd "$root" && timeout 300 cmake --build build/win -j"$(nproc)" 2>&1)
if grep -E '^\[ *[0-9]+%\] (Building|Linking|Generating|Packing)|makensis' <<<"$again"; then
  echo "A second build of build/win did work again (above): some step is never up to date." >&2
  exit 1
fi

echo "== Unit tests (native, ASan + UBSan)"
ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)"

echo "== Fuzzing (${KF_FUZZ_SECONDS:-60} s per target)"
"$root/scripts/fuzz.sh" "${KF_FUZZ_SECONDS:-60}"

echo "== End-to-end tests (Wine)"
"$root/scripts/e2e.sh"
