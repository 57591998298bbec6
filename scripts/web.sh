#!/usr/bin/env bash
# Builds the browser version and stages the page in build/web/site/.
# Installs what is missing first: Debian's emscripten, and acorn (which Emscripten's
# JavaScript optimiser needs) with the other browser tooling from npm into .tooling/.
# Prints the sizes of what a phone downloads (raw, gzip, brotli) and fails when the first
# screen passes its limit (700,000 B gzip, TILE_WEB_FIRST_SCREEN_LIMIT) or the program (wasm + js)
# passes its own (brotli, TILE_WEB_CODE_LIMIT).
# Usage: scripts/web.sh            then scripts/serve.sh to open it on a phone
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
for p in emscripten nodejs npm python3; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        # Node.js and npm may come from elsewhere than Debian; a working command is enough.
        case "$p" in nodejs) command -v node >/dev/null && continue ;; npm | python3) command -v "$p" >/dev/null && continue ;; esac
        need+=("$p")
    fi
done
if ((${#need[@]})); then
    echo "web: installing ${need[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ ! -d .tooling/node_modules/acorn ] || [ ! -d .tooling/node_modules/playwright-core ]; then
    echo "web: installing the npm tooling into .tooling/"
    (cd .tooling && npm ci --no-audit --no-fund --loglevel=error)
fi
export NODE_PATH="$PWD/.tooling/node_modules"

cmake --preset web >/dev/null
cmake --build build/web -j "${TILE_JOBS:-$(nproc)}" --target tile-orchard-web-site web-store-check

site=build/web/site
echo "web: staged in $site"
printf '  %-22s %10s %10s\n' "later package" raw gzip
for p in sounds-data late-data music-data; do
    raw=$(stat -c %s "$site/$p.data")
    gz=$(stat -c %s "$site/$p.data.gz" 2>/dev/null || echo "$raw")
    printf '  %-22s %10d %10d\n' "$p.data" "$raw" "$gz"
done
# The first screen's files with their sizes; fails when it is over its limit (the build checks
# the same, this prints it where it is seen).
node apps/tile-orchard-web/FinishSite.mjs "$site"
