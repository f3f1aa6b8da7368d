#!/usr/bin/env bash
# Keys pressed as a user presses them: xdotool types on the emulated device's
# screen where the real program runs, on both device families. F1 and F2 (and
# on Pocket PC a tap) open the two soft-key menus, the arrows and Enter reach
# the commands through the message loop. Screenshots of each open menu are
# left in soft-key-shots/ of the build folder.
set -euo pipefail
build=${ZELTO_BUILD_DIR:-$PWD}
template=${WINEPREFIX:?needs the test prefix in WINEPREFIX}
probe=$build/tools/zelto_probe.exe
shots=$build/soft-key-shots
mkdir -p "$shots"
work=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8

# A screen of our own: the keys reach no one else's windows.
fdfile=$work/display
Xvfb -displayfd 9 -screen 0 640x480x24 -nolisten tcp 9>"$fdfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$fdfile")"

cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$work/prefix wineserver -w 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
expect() {  # expect WHAT ACTUAL WANTED
    if [ "$2" != "$3" ]; then echo "FAIL ($family): $1: got '$2', wanted '$3'"; failures=$((failures + 1)); fi
}
menu_open() { if wine "$probe" menu; then echo open; else echo closed; fi; }
settle() { sleep 0.4; }

for family in Smartphone PocketPC; do
    # A private copy of the prefix (its registry files copied, not linked).
    export WINEPREFIX=$work/prefix
    rm -rf "$WINEPREFIX"
    cp -al "$template" "$WINEPREFIX"
    for reg in system.reg user.reg userdef.reg; do rm -f "$WINEPREFIX/$reg"; cp "$template/$reg" "$WINEPREFIX/$reg"; done
    wineserver -p
    wine reg add 'HKLM\Software\Zelto\Device' /v PlatformType /t REG_SZ /d "$family" /f >/dev/null 2>&1
    wine reg delete 'HKCU\Software\Zelto' /f >/dev/null 2>&1 || true
    for i in 0 1 2 3 4; do wine reg add 'HKCU\Software\Zelto' /v "Server$i" /t REG_SZ /d 127.0.0.1 /f >/dev/null 2>&1; done
    wine reg add 'HKCU\Software\Zelto' /v Server /t REG_SZ /d 127.0.0.1 /f >/dev/null 2>&1

    wine "$build/zelto.exe" </dev/null >/dev/null 2>&1 &
    wine "$probe" wait || { echo "FAIL ($family): no main window"; failures=$((failures + 1)); continue; }
    settle
    read -r left top right bottom < <(wine "$probe" rect | tr -d '\r')
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
    settle

    xdotool key F1; settle
    expect "F1 opens Commands" "$(menu_open)" open
    import -window root -crop 240x320+0+0 "$shots/$family-commands.png"
    xdotool key Escape; settle
    expect "Esc closes the menu" "$(menu_open)" closed
    xdotool key F2; settle
    expect "F2 opens Menu" "$(menu_open)" open
    import -window root -crop 240x320+0+0 "$shots/$family-menu.png"
    xdotool key Escape; settle

    xdotool type ab; xdotool key Left; xdotool type X; settle
    expect "Left moves the caret in the text" "$(wine "$probe" input | tr -d '\r')" aXb
    xdotool key End BackSpace BackSpace BackSpace
    xdotool type '/query bob'; xdotool key Return; settle
    expect "Enter carries out the line" "$(wine "$probe" input | tr -d '\r')" ""
    expect "the query tab is shown" "$(wine "$probe" view | tr -d '\r')" 1
    xdotool key Left; settle
    expect "Left with an empty line selects the previous tab" "$(wine "$probe" view | tr -d '\r')" 0
    xdotool key Right; settle
    expect "Right with an empty line selects the next tab" "$(wine "$probe" view | tr -d '\r')" 1

    if [ "$family" = PocketPC ]; then
        xdotool mousemove 60 $((320 - 8)) click 1; settle
        expect "a tap on the left soft key opens Commands" "$(menu_open)" open
        xdotool key Escape; settle
    fi
    wineserver -k; wineserver -w
done
[ "$failures" -eq 0 ] && echo "soft keys, arrows and Enter reach the commands on both families"
exit "$failures"
