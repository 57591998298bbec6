#!/usr/bin/env bash
# Installs the Debian packages the sound generator needs; skips what is present.
# The game's build never needs these: the rendered clips are committed under assets/Audio/.
# Usage: tools/audio/setup.sh
set -euo pipefail

# python3-numpy/scipy: synthesis and DSP; sox + libsox-fmt-all: Ogg Vorbis encoding with
# fixed settings; vorbis-tools: ogginfo for inspection; espeak-ng: the spoken voice clips.
PKGS=(python3 python3-numpy python3-scipy sox libsox-fmt-all vorbis-tools espeak-ng)

missing=()
for p in "${PKGS[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "audio setup: installing ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "audio setup: all packages present"
fi
