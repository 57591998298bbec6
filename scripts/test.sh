#!/usr/bin/env bash
# Sets up, builds and runs every test: the dev build's suite, then the sanitizer build's.
# Usage: scripts/test.sh [--quick]   (--quick: the dev build only)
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
fi
