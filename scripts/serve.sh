#!/usr/bin/env bash
# Serves the staged browser build (scripts/web.sh) on the local network, so a phone on the
# same Wi-Fi can open it. Usage: scripts/serve.sh [PORT]   (default 8080)
#
# The server (scripts/lib/static-server.mjs, Node.js) sends each file's precompressed copy
# (FILE.br or FILE.gz, written by the build) with its Content-Encoding, as a well set-up
# static server does; the README says how to host the site elsewhere.
#
# Phones allow the service worker (offline play, installing to the home screen) only on
# https or on localhost; over plain http on the LAN the game plays, but does not install.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
site=build/web/site
if [ ! -f "$site/index.html" ]; then
    echo "serve: nothing staged in $site; run scripts/web.sh first" >&2
    exit 1
fi
echo "serve: on this machine   http://localhost:$port/"
for address in $(hostname -I 2>/dev/null); do
    case "$address" in *:*) continue ;; esac  # IPv4 addresses only: what phones type
    echo "serve: on the network    http://$address:$port/"
done
echo "serve: Ctrl+C stops it"
exec node scripts/lib/static-server.mjs "$site" "$port" 0.0.0.0
