#!/usr/bin/env bash
# Builds the libFuzzer targets into build/fuzz and runs each one for a bounded time.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# The seed corpus is copied to a temporary directory first, so the repository is never changed.
# Prints one line per target with its run count; exits non-zero if any target found a fault
# (the crashing input is kept and its path printed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 [seconds]" >&2; exit 2; }

"$root/scripts/build.sh" fuzz >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/kf-fuzz.XXXXXX")
targets=(fuzz_text_to_int32 fuzz_text_to_bool fuzz_decode_stored_text fuzz_command_line fuzz_undo_record
  fuzz_decode_places fuzz_row_text fuzz_settings_file fuzz_read_memory)
failed=0
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  mkdir -p "$corpus"
  cp "$root/tests/fuzz/corpus/$target/"* "$corpus/"
  log="$work/$target/log.txt"
  status=0
  "$root/build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" \
    -artifact_prefix="$work/$target/" "$corpus" >"$log" 2>&1 || status=$?
  runs=$(grep -oE 'Done [0-9]+ runs' "$log" | tail -1 | grep -oE '[0-9]+' || true)
  if ((status == 0)); then
    echo "$target: ${runs:-?} runs in ${seconds} s, no fault"
  else
    failed=1
    echo "$target: FAULT (exit $status) after ${runs:-?} runs; log $log"
    ls "$work/$target/"crash-* "$work/$target/"leak-* "$work/$target/"timeout-* 2>/dev/null || true
  fi
done
if ((failed == 0)); then
  rm -rf "$work"
fi
exit "$failed"
