#!/usr/bin/env bash
# The long run of the board's randomised invariant test: GAMES seeded games on the shipped
# levels (default 10000), split into JOBS shards run side by side (default: the machine's
# cores), with the sanitizer build unless a test binary is given.
#
#   scripts/invariants-long.sh [GAMES] [JOBS] [BINARY]
#
# Each shard plays its own range of games (TILE_INVARIANT_FIRST, TILE_INVARIANT_GAMES); a
# failing shard prints the game to replay with TILE_INVARIANT_FIRST=N TILE_INVARIANT_GAMES=1.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-10000}
jobs=${2:-0}
[ "$jobs" -gt 0 ] || jobs=$(nproc)
binary=${3:-build/asan/bin/game_invariants_tests}
if [ ! -x "$binary" ]; then
    echo "invariants-long: no $binary; build it: cmake --preset asan && cmake --build --preset asan --target game_invariants_tests" >&2
    exit 2
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
logs=$(mktemp -d)
per=$(( (games + jobs - 1) / jobs ))
start=$(date +%s)
pids=()
for ((j = 0; j < jobs; ++j)); do
    first=$((j * per))
    count=$(( first + per > games ? games - first : per ))
    [ "$count" -le 0 ] && break
    TILE_INVARIANT_FIRST=$first TILE_INVARIANT_GAMES=$count "$binary" --gtest_brief=1 \
        > "$logs/shard$j.log" 2>&1 &
    pids+=($!)
done
failed=0
for j in "${!pids[@]}"; do
    if ! wait "${pids[$j]}"; then
        failed=1
        echo "invariants-long: shard $j failed:" >&2
        grep -E "Failure|replay with|ERROR|runtime error" -A2 "$logs/shard$j.log" | head -40 >&2
    fi
done
echo "invariants-long: $games games in ${#pids[@]} shards, $(( $(date +%s) - start )) s, $([ $failed = 0 ] && echo 'no broken invariant' || echo FAILED)"
rm -rf "$logs"
exit $failed
