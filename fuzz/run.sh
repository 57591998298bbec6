#!/usr/bin/env bash
# Runs one libFuzzer target for a fixed time: TILE_FUZZ_SECONDS (default 30) seconds, any
# finding (crash, sanitizer report, a run over 10 s, over 2 GB) fails it. ctest calls this for
# each target (see fuzz/CMakeLists.txt); scripts/fuzz.sh sets the time for a longer run.
# Usage: fuzz/run.sh FUZZER WORK_CORPUS FINDINGS [-dict=FILE] [SEED_DIR...]
set -euo pipefail
fuzzer="$1" work="$2" findings="$3"
shift 3
mkdir -p "$work" "$findings"
seconds="${TILE_FUZZ_SECONDS:-30}"
# New inputs go to the work corpus (build/fuzz/fuzz-corpus/...), never to the seed folders.
# Progress lines are left out; the final statistics (executions, new inputs) are printed.
set +e
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$@" 2>&1 |
    grep -v -e '^#[0-9]*[[:space:]]*\(NEW\|REDUCE\|pulse\)' -e '# Uses: ' -e 'NEW_FUNC'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    echo "fuzz: $(basename "$fuzzer") found a fault; the input is in $findings/" >&2
fi
exit "$status"
