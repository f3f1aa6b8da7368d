#!/usr/bin/env bash
# Creates a Wine prefix laid out as the emulated device: a 240 x 320 virtual
# desktop, Wine's own fonts and a black-and-white emoji font (Symbola), "Nina"
# and "Verdana" mapped to Tahoma, crashes reported on stderr instead of a
# debugger window, and the device family as the platform type.
# Usage: make-prefix.sh PREFIX [Smartphone|PocketPC]
set -euo pipefail
prefix=$1
family=${2:-Smartphone}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
wineboot -i >/dev/null 2>&1
wineserver -w
mkdir -p "$prefix/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
cp /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf "$prefix/drive_c/windows/Fonts/Symbola.ttf" 2>/dev/null || true
reg() { wine reg "$@" /f >/dev/null 2>&1; }
reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 240x320
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
reg add "$substitutes" /v Nina /t REG_SZ /d Tahoma
# Verdana is Tahoma's wider sibling by the same designer; Tahoma is in the prefix
# itself, where the font mapper's own pick would depend on the host's fonts.
reg add "$substitutes" /v Verdana /t REG_SZ /d Tahoma
reg add 'HKLM\Software\Zelto\Device' /v PlatformType /t REG_SZ /d "$family"
wineserver -w
