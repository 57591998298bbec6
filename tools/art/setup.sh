#!/usr/bin/env bash
# Installs what the art generator needs on Debian 12; skips what is present.
# The game's build never needs these: the generated pictures are committed under assets/.
set -euo pipefail

# python3-cairo draws the vector art, python3-pil and python3-numpy compose, downscale and
# measure it, python3-fonttools cuts the fonts down, pngquant and optipng shrink the PNGs; the
# font packages are where the UI fonts come from.
PKGS=(python3 python3-cairo python3-pil python3-numpy python3-fonttools pngquant optipng
      fonts-comfortaa fonts-quicksand)

source "$(dirname "$0")/../../scripts/lib/packages.sh"
install_missing "art setup" "${PKGS[@]}"
