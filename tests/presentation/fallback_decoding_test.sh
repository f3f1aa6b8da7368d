#!/usr/bin/env bash
# Runs the fallback decoding session under the ANSI code page 1252 (C.UTF-8)
# and 1251 (a Russian locale built here into the build folder, so nothing on
# the machine changes).
set -euo pipefail
build=${ZELTO_BUILD_DIR:-$(pwd)}
session=$build/tests/fallback_decoding_session.exe

LANG=C.UTF-8 ZELTO_EXPECTED_ACP=1252 wine "$session"

locales=$build/locales
if [ ! -d "$locales/ru_RU.UTF-8" ]; then
  mkdir -p "$locales"
  localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" >/dev/null 2>&1 || true
fi
if [ ! -d "$locales/ru_RU.UTF-8" ]; then
  echo "skipped 1251: no ru_RU locale source (the locales package; scripts/deps.sh installs it)"
  exit 0
fi
LOCPATH=$locales LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 ZELTO_EXPECTED_ACP=1251 wine "$session"
