#!/usr/bin/env bash
# Installs what the art generator needs on Debian 12; skips what is present.
# The game's build never needs these: the generated pictures are committed under assets/.
set -euo pipefail

# python3-cairo draws the vector art, python3-pil and python3-numpy compose, downscale and
# measure it, optipng shrinks the PNGs; the font packages are where the UI fonts come from.
PKGS=(python3 python3-cairo python3-pil python3-numpy optipng
      fonts-comfortaa fonts-quicksand)

missing=()
for p in "${PKGS[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "art setup: installing ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
