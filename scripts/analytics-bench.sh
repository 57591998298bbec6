#!/usr/bin/env bash
# Insert throughput of the analytics store behind its edge on this machine: starts a store and an
# edge of its own (free loopback ports, the rate limit lifted, a scratch folder), posts BATCHES
# batches of ROWS collector rows through the edge from JOBS senders at once, prints batches and
# rows a second and checks that every row arrived, then stops both.
# Usage: scripts/analytics-bench.sh [BATCHES] [ROWS]     (default 400 batches of 200 rows)
#        JOBS senders (default TILE_JOBS, else 4)
set -euo pipefail
cd "$(dirname "$0")/.."
batches="${1:-400}"
rows="${2:-200}"
jobs="${JOBS:-${TILE_JOBS:-4}}"
dir="$(mktemp -d /tmp/tile-analytics-bench.XXXXXX)"
trap 'scripts/analytics.sh stop "$dir" >/dev/null; rm -rf "$dir"' EXIT
ANALYTICS_PORTS=auto EDGE_RATE=100000 EDGE_BURST=100000 scripts/analytics.sh start "$dir" >/dev/null
source "$dir/ports.env"

# One batch file per sender slot; every row of every batch has its own event id.
mkdir -p "$dir/batches"
install="$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
for ((b = 0; b < batches; ++b)); do
    for ((r = 0; r < rows; ++r)); do
        printf '{"time":%d.%03d,"install_id":"%s","event_id":"%08x%08x","service":"first","name":"Lv_%d_S","level":%d,"params.name":["Plus"],"params.type":["int"],"params.int":[%d],"params.double":[0],"params.text":[""],"version":"bench","platform":"bench"}\n' \
            $((1798900000 + b)) $((r % 1000)) "$install" "$b" "$r" $((r % 50 + 1)) $((r % 50 + 1)) "$r"
    done >"$dir/batches/$b.jsonl"
done
bytes="$(cat "$dir"/batches/*.jsonl | wc -c)"

started="$(date +%s.%N)"
ls "$dir"/batches/*.jsonl | xargs -P "$jobs" -I{} \
    curl -sS -o /dev/null -w '%{http_code}\n' -X POST --data-binary @{} "http://127.0.0.1:$EDGE_PORT/collect" \
    >"$dir/answers"
ended="$(date +%s.%N)"

accepted="$(grep -c '^200$' "$dir/answers" || true)"
stored="$(echo "SELECT count() FROM tile.events WHERE install_id = '$install'" | scripts/analytics.sh sql "$dir")"
awk -v b="$batches" -v r="$rows" -v bytes="$bytes" -v j="$jobs" -v s0="$started" -v s1="$ended" \
    -v a="$accepted" -v st="$stored" 'BEGIN {
        s = s1 - s0
        printf "analytics-bench: %d batches of %d rows (%d bytes) from %d senders in %.2f s\n", b, r, bytes, j, s
        printf "analytics-bench: %.1f batches/s, %.0f rows/s; %d batches accepted, %d rows stored\n", b / s, b * r / s, a, st
    }'
[ "$accepted" -eq "$batches" ] && [ "$stored" -eq $((batches * rows)) ]
