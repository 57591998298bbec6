#!/usr/bin/env bash
# Regenerates every clip under assets/Audio/ and its manifest.json from the recipes in
# tools/audio/ and the sources in assets-src/audio/. Same inputs, same files.
# Usage: tools/audio/build.sh [--preview DIR] [--only NAME ...]   (run tools/audio/setup.sh once)
set -euo pipefail
cd "$(dirname "$0")/../.."
# Debian's interpreter: the generator uses the python3-numpy/scipy packages.
exec /usr/bin/python3 tools/audio/build.py "$@"
