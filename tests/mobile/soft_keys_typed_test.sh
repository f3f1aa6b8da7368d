#!/usr/bin/env bash
# The soft keys and Back typed on the keyboard (xdotool under Xvfb) rather than
# posted: "abc", Esc, then F1, Down, Enter into a window with the main bar.
set -euo pipefail
build=${ZELTO_BUILD_DIR:?}
: "${DISPLAY:?needs the test display}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
report=$work/ready

ZELTO_TYPED_KEYS=$report wine "$build/tests/soft_key_bar_test.exe" -tc="typed keys*" </dev/null >"$work/out" 2>&1 &
test_pid=$!
for i in $(seq 1 200); do [ -s "$report" ] && break; sleep 0.1; done
[ -s "$report" ] || { echo "FAIL: the test window did not come up" >&2; cat "$work/out"; exit 1; }
read -r x y <"$report"
xdotool mousemove "$x" "$y" click 1
sleep 0.3
xdotool type --delay 50 abc
xdotool key Escape
sleep 0.3
xdotool key F1
sleep 0.5
xdotool key Down Return
status=0
wait "$test_pid" || status=$?
cat "$work/out"
exit "$status"
