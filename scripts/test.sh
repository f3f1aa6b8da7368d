#!/usr/bin/env bash
# Builds everything and runs every test in a fresh Wine prefix of its own.
# Extra arguments go to ctest (for example -R parser).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
BUILD_DIR=$build "$root/scripts/build.sh"

export WINEPREFIX=$build/test-prefix
# ZELTO_KEEP_PREFIX=1 reuses the prefix of the last run (quicker while developing).
if [ "${ZELTO_KEEP_PREFIX:-0}" != 1 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  "$root/scripts/make-prefix.sh" "$WINEPREFIX" Smartphone
fi
export LANG=C.UTF-8
ZELTO_OWN_DISPLAY=1
. "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start
# A window program kept running spares every windowed test Wine's start-up.
[ -x "$build/tools/keepalive.exe" ] && { wine "$build/tools/keepalive.exe" </dev/null >/dev/null 2>&1 & }
cd "$build"
ctest --output-on-failure --timeout 600 "$@"
