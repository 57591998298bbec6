#!/usr/bin/env bash
# Installs the Debian packages the project needs to build and test on a fresh Debian 12
# machine; skips what is present. (The browser build's tooling is installed by scripts/web.sh.)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

# Compilers and test libraries (clang with libFuzzer for the fuzz targets); SQLite, JSON and
# stb; OpenAL; SDL2 with OpenGL ES and EGL, and Mesa's drivers for rendering without a
# display; a font for the text layout tests; libcurl for the desktop's analytics sender.
install_missing setup g++ clang-14 libclang-rt-14-dev clang-format clang-tidy cmake make pkg-config git \
    libgtest-dev libgmock-dev libbenchmark-dev \
    libsqlite3-dev nlohmann-json3-dev libstb-dev libopenal-dev libcurl4-openssl-dev \
    libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core

# The studio's analytics services (scripts/analytics.sh starts them in a scratch folder; the
# suites' end-to-end tests start their own): the store, the edge, curl and ss for the script.
# The packages' own system services are not wanted: where the machine has no service manager
# running they stay stopped, and nothing here starts them.
install_missing setup clickhouse-server nginx curl iproute2
