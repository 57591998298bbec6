#!/usr/bin/env bash
# Regenerates all of the game's pictures, fonts, the art manifest and the contact sheets.
# Usage: tools/art/build.sh [--no-optimise] [--no-sheets]
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/art/setup.sh
export PYTHONDONTWRITEBYTECODE=1
# Debian's python, which has the python3-cairo / python3-pil / python3-numpy packages.
exec /usr/bin/python3 tools/art/build.py "$@"
