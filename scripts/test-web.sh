#!/usr/bin/env bash
# Builds the browser version and runs its end-to-end test in headless Chromium.
# Installs Debian's chromium when it is missing (Playwright cannot download browsers here).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v chromium >/dev/null; then
    echo "test-web: installing chromium"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends chromium
fi
scripts/web.sh
# The studio's analytics store and edge for the page's sender test, on free loopback ports,
# stopped when the tests end (passed or not).
export TILE_ANALYTICS_DIR="$PWD/build/web/analytics-e2e"
ANALYTICS_PORTS=auto scripts/analytics.sh start "$TILE_ANALYTICS_DIR"
trap 'scripts/analytics.sh stop "$TILE_ANALYTICS_DIR"' EXIT
# TILE_JOBS (when set) also caps how many browser test files run at once.
concurrency=()
if [ -n "${TILE_JOBS:-}" ]; then concurrency=(--test-concurrency="$TILE_JOBS"); fi
node --test "${concurrency[@]}" --test-reporter=spec tests/e2e/web/
