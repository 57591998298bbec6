#!/usr/bin/env bash
# The studio's analytics services on this machine: the store (ClickHouse) and the edge (nginx) in
# front of it, both on loopback, everything they keep in one scratch folder.
#
# Usage: scripts/analytics.sh COMMAND [DIR] [ARGS]  (DIR defaults to build/analytics)
#   start    creates the folder's configuration (first time: new secrets), starts the store,
#            loads the schema, starts the edge; prints the collector address for services.json
#   stop     stops the edge and the store of that folder (only the processes it started)
#   sql      runs the SQL on standard input as the studio's reader, e.g.
#            echo 'SELECT count() FROM tile.events FINAL' | scripts/analytics.sh sql
#   report   the designers' report (per level: real attempts, wins, losses, boosters, revives)
#            beside leveltool difficulty's estimates; extra arguments go to leveltool players
#   prune    drops the month partitions older than the retention (13 months)
# Ports (environment): STORE_PORT (18123, the store's HTTP), STORE_TCP_PORT (19000), EDGE_PORT
# (8090), EDGE_LISTEN (127.0.0.1; 0.0.0.0 lets phones on the network post), EDGE_RATE (batches a
# second per address, 10) and EDGE_BURST (40). ANALYTICS_PORTS=auto makes start pick free ports
# (tests on a shared machine). start writes the ports to DIR/ports.env, which the other commands
# read, so only start needs them.
set -euo pipefail
cd "$(dirname "$0")/.."
command="${1:-}"
(($#)) && shift
dir=build/analytics
if (($#)) && [[ "$1" != -* ]]; then
    dir="$1"
    shift
fi
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"

running() {
    # Whether process $1 runs (an ended one that no parent has reaped yet does not).
    kill -0 "$1" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]
}

free_port() {
    # A port nothing listens on, from the dynamic range.
    local port
    while true; do
        port=$((20000 + RANDOM % 30000))
        if ! ss -Htln "sport = :$port" 2>/dev/null | grep -q .; then
            echo "$port"
            return
        fi
    done
}

if [ "$command" = start ] && [ "${ANALYTICS_PORTS:-}" = auto ] && ! { [ -s "$dir/store/pid" ] && running "$(cat "$dir/store/pid")"; }; then
    STORE_PORT="$(free_port)" STORE_TCP_PORT="$(free_port)" EDGE_PORT="$(free_port)"
    export STORE_PORT STORE_TCP_PORT EDGE_PORT
elif [ -f "$dir/ports.env" ]; then
    # shellcheck disable=SC1091
    source "$dir/ports.env"
fi

store_port="${STORE_PORT:-18123}"
store_tcp_port="${STORE_TCP_PORT:-19000}"
edge_port="${EDGE_PORT:-8090}"
edge_listen="${EDGE_LISTEN:-127.0.0.1}"
edge_rate="${EDGE_RATE:-10}"
edge_burst="${EDGE_BURST:-40}"
retention_months=13

die() {
    echo "analytics: $*" >&2
    exit 1
}

secret() {
    # 32 random hex digits, kept in the folder, readable by its owner only.
    local file="$dir/secrets/$1"
    if [ ! -s "$file" ]; then
        (umask 077 && mkdir -p "$dir/secrets" && head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$file")
    fi
    cat "$file"
}

sha256() { printf '%s' "$1" | sha256sum | cut -d' ' -f1; }

fill() {
    # Copies template $1 to $2 with the @...@ values filled in.
    sed -e "s|@DIR@|$dir|g" -e "s|@STORE_PORT@|$store_port|g" -e "s|@STORE_TCP_PORT@|$store_tcp_port|g" \
        -e "s|@EDGE_PORT@|$edge_port|g" -e "s|@EDGE_LISTEN@|$edge_listen|g" \
        -e "s|@EDGE_RATE@|$edge_rate|g" -e "s|@EDGE_BURST@|$edge_burst|g" \
        -e "s|@COLLECTOR_SHA256@|$(sha256 "$(secret collector)")|g" \
        -e "s|@READER_SHA256@|$(sha256 "$(secret reader)")|g" "$1" >"$2"
}

store_query() {
    # Runs the query on standard input as the reader; prints the answer, fails on an error.
    curl -sS --fail-with-body -u "default:$(secret reader)" "http://127.0.0.1:$store_port/" --data-binary @-
}

alive() { [ -s "$1" ] && running "$(cat "$1")"; }

start() {
    command -v clickhouse-server >/dev/null && command -v nginx >/dev/null ||
        die "clickhouse-server and nginx are missing: run scripts/setup.sh"
    mkdir -p "$dir"/store/{log,data,tmp,user_files,format_schemas} "$dir"/edge/{body,proxy,fastcgi,uwsgi,scgi}
    fill studio/analytics/clickhouse.xml "$dir/store/config.xml"
    (umask 077 && fill studio/analytics/users.xml "$dir/store/users.xml")
    fill studio/analytics/nginx.conf "$dir/edge/nginx.conf"
    (umask 077 && printf 'proxy_set_header X-ClickHouse-User "collector";\nproxy_set_header X-ClickHouse-Key "%s";\n' \
        "$(secret collector)" >"$dir/edge/credentials.conf")

    if ! alive "$dir/store/pid"; then
        clickhouse-server --config-file="$dir/store/config.xml" >"$dir/store/log/stdout.log" 2>&1 &
        echo $! >"$dir/store/pid"
        local i
        for i in $(seq 1 150); do
            if echo 'SELECT 1' | store_query >/dev/null 2>&1; then break; fi
            if ((i == 150)); then
                tail -n 20 "$dir/store/log/error.log" "$dir/store/log/stdout.log" >&2 || true
                die "the store did not start on 127.0.0.1:$store_port"
            fi
            sleep 0.2
        done
    fi
    # The schema, one statement a request.
    sed -e 's/--.*$//' studio/analytics/schema.sql | tr '\n' ' ' | tr ';' '\n' | while read -r statement; do
        [ -n "$statement" ] && printf '%s' "$statement" | store_query >/dev/null
    done

    if alive "$dir/edge/nginx.pid"; then
        nginx -p "$dir/edge" -c "$dir/edge/nginx.conf" -s reload
    else
        nginx -p "$dir/edge" -c "$dir/edge/nginx.conf" || die "the edge did not start (see $dir/edge/error.log)"
    fi
    printf 'STORE_PORT=%s\nSTORE_TCP_PORT=%s\nEDGE_PORT=%s\nEDGE_LISTEN=%s\nEDGE_RATE=%s\nEDGE_BURST=%s\n' \
        "$store_port" "$store_tcp_port" "$edge_port" "$edge_listen" "$edge_rate" "$edge_burst" >"$dir/ports.env"
    echo "analytics: store on 127.0.0.1:$store_port, edge on $edge_listen:$edge_port"
    echo "analytics: collector address http://127.0.0.1:$edge_port/collect"
}

stop_pid() {
    # Ends the process whose id is in file $1 and waits for it.
    local file="$1" pid i
    alive "$file" || return 0
    pid="$(cat "$file")"
    kill "$pid"
    for i in $(seq 1 100); do
        running "$pid" || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

stop() {
    stop_pid "$dir/edge/nginx.pid"
    stop_pid "$dir/store/pid"
    rm -f "$dir/store/pid"
    echo "analytics: stopped ($dir)"
}

case "$command" in
    start) start ;;
    stop) stop ;;
    sql) store_query ;;
    report)
        [ -x build/dev/bin/leveltool ] || die "build the dev preset first (build/dev/bin/leveltool)"
        store_query <studio/analytics/players.sql >"$dir/players.jsonl"
        build/dev/bin/leveltool players "$dir/players.jsonl" "$@"
        ;;
    prune)
        cutoff="$(date -u -d "-$retention_months months" +%Y%m)"
        echo "SELECT DISTINCT partition FROM system.parts WHERE database = 'tile' AND table = 'events' AND active AND toUInt32(partition) < $cutoff" |
            store_query | while read -r partition; do
            echo "analytics: dropping month $partition"
            echo "ALTER TABLE tile.events DROP PARTITION $partition" | store_query
        done
        ;;
    *) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
