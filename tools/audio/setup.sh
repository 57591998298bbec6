#!/usr/bin/env bash
# Installs the Debian packages the sound generator needs; skips what is present.
# The game's build never needs these: the rendered clips are committed under assets/Audio/.
# Usage: tools/audio/setup.sh
set -euo pipefail

# python3-numpy/scipy: synthesis and DSP; sox + libsox-fmt-all: Ogg Vorbis encoding with
# fixed settings; vorbis-tools: ogginfo for inspection; espeak-ng: the spoken voice clips.
PKGS=(python3 python3-numpy python3-scipy sox libsox-fmt-all vorbis-tools espeak-ng)

source "$(dirname "$0")/../../scripts/lib/packages.sh"
install_missing "audio setup" "${PKGS[@]}"
