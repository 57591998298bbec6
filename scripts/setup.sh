#!/usr/bin/env bash
# Installs everything the project needs on a fresh Debian 12 machine; skips what is present.
# Usage: scripts/setup.sh [build|play|web|all]   (default: build — compilers, libraries, tests)
set -euo pipefail
cd "$(dirname "$0")/.."

what="${1:-build}"

# Packages for building and testing the engine, the game and the tools.
BUILD_PKGS=(g++ cmake make pkg-config git libgtest-dev libgmock-dev libbenchmark-dev
            libsqlite3-dev nlohmann-json3-dev libstb-dev libopenal-dev
            libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core)

pkgs=()
case "$what" in
    build) pkgs=("${BUILD_PKGS[@]}") ;;
    *) pkgs=("${BUILD_PKGS[@]}") ;;
esac

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
