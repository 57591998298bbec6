#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang 14, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 30): the level reader, seeded with the shipped levels and
# the level fixtures, the stored values, and the move-code reader with its import. A finding
# fails the run; its input is kept in build/fuzz/fuzz-findings/, and the inputs found so far in
# build/fuzz/fuzz-corpus/.
# Usage: scripts/fuzz.sh [SECONDS] [level|stored|code]    (scripts/test.sh runs it for 30 s)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
only="${2:-}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${TILE_JOBS:-$(nproc)}"
filter=()
case "$only" in
    level) filter=(-R fuzz_level_reader) ;;
    stored) filter=(-R fuzz_stored_values) ;;
    code) filter=(-R fuzz_progress_code) ;;
    "") ;;
    *) echo "usage: scripts/fuzz.sh [SECONDS] [level|stored|code]" >&2; exit 2 ;;
esac
TILE_FUZZ_SECONDS="$seconds" ctest --preset fuzz -j 2 "${filter[@]}"
