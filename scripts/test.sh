#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build's suite (engine, game, assets, the 1000
# levels, the desktop program offscreen), the sanitizer build's suite, the fuzz targets for 30 s
# each, then the browser build in headless Chromium.
# Usage: scripts/test.sh [--quick]   (--quick: the debug build's suite only)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build

jobs="$(nproc)"
run_preset() {
    local preset="$1"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
}

run_preset dev
if [ "${1:-}" != "--quick" ]; then
    run_preset asan
    # The level reader and the stored values under libFuzzer, 30 s each (side by side).
    scripts/fuzz.sh 30
    scripts/test-web.sh
fi
