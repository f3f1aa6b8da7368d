#!/usr/bin/env bash
# Runs the flood benchmark (bench/flood.py): builds the program, prepares a Wine
# prefix of its own and a private X screen, then prints the figures.
# Arguments go to bench/flood.py (for example --messages 20000 --receivers zelto,counter).
# Not part of the test command: it measures, it never passes or fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
# The comparison clients: irssi runs in tmux, weechat needs its fifo plugin.
missing=()
for p in tmux irssi weechat-headless weechat-plugins inspircd; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
BUILD_DIR=$build "$root/scripts/build.sh"

export WINEPREFIX=$build/bench-prefix
[ -f "$WINEPREFIX/system.reg" ] || "$root/scripts/make-prefix.sh" "$WINEPREFIX" Smartphone
export LANG=C.UTF-8 ZELTO_BUILD_DIR=$build
ZELTO_OWN_DISPLAY=1
. "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start
python3 "$root/bench/flood.py" "$@"
