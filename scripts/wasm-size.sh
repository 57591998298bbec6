#!/usr/bin/env bash
# Where the browser program's size is: links the web build's program once more with function
# names (emcc --profiling-funcs) into build/web/size/, then lists the code bytes by namespace
# and the largest functions (tools/wasmsize/wasm_size.py). Run scripts/web.sh first.
# Usage: scripts/wasm-size.sh [--top N]
set -euo pipefail
cd "$(dirname "$0")/.."
link=build/web/apps/tile-orchard-web/CMakeFiles/tile-orchard-web.dir/link.txt
if [ ! -f "$link" ]; then
    echo "wasm-size: no browser build yet; run scripts/web.sh first" >&2
    exit 1
fi
mkdir -p build/web/size
out="$PWD/build/web/size/tile-orchard.js"
# The same link line with names kept, into the size folder instead of the site.
command=$(sed -e "s# -o [^ ]*tile-orchard.js # --profiling-funcs -o $out #" "$link")
(cd build/web/apps/tile-orchard-web && eval "$command")
python3 tools/wasmsize/wasm_size.py build/web/size/tile-orchard.wasm "$@"
