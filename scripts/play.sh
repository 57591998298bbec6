#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
# Any arguments go to the program, e.g.  scripts/play.sh --level 12
# (build/bin/tile-orchard --help lists them all).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tile-orchard
mkdir -p build/bin
ln -sf ../release/bin/tile-orchard build/bin/tile-orchard
exec build/bin/tile-orchard "$@"
