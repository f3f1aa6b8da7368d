#!/usr/bin/env bash
# The program as the user starts it: scripts/run.sh in both device families
# (headless, with screenshots), a second start while it runs, a killed copy
# started again, and closing the window ending the process with 0.
set -euo pipefail
src=${ZELTO_SOURCE_DIR:?}
build=${ZELTO_BUILD_DIR:?}
shots=$build/screenshots
mkdir -p "$shots"
work=$(mktemp -d)

# A prefix of its own, copied from the test prefix (hard links, real registry files).
prefix=$work/prefix
cp -al "$WINEPREFIX" "$prefix"
for f in system.reg user.reg userdef.reg; do rm -f "$prefix/$f"; cp "$WINEPREFIX/$f" "$prefix/$f"; done

run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
window_tool() { WINEPREFIX=$prefix DISPLAY=$display wine "$build/tools/zelto_window.exe" "$@" </dev/null; }

wait_for_file() {
  local i
  for i in $(seq 1 1500); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Starts run.sh without a display; sets run_pid and display once the screenshot exists.
start_run() {
  local family=$1 shot=$2
  rm -f "$shot" "$work/run.out"
  env -u DISPLAY bash "$src/scripts/run.sh" --no-build --prefix "$prefix" "--$family" --screenshot "$shot" \
    >"$work/run.out" 2>&1 &
  run_pid=$!
  wait_for_file "$shot" || { cat "$work/run.out"; fail "no screenshot for $family"; }
  for _ in $(seq 1 50); do grep -q 'Running on display' "$work/run.out" 2>/dev/null && break; sleep 0.1; done
  display=$(sed -n 's/^Running on display \(:[0-9]*\).*/\1/p' "$work/run.out")
  [ -n "$display" ] || fail "run.sh named no display"
}

# Closes the window and expects run.sh to end with the client's exit code 0.
close_run() {
  window_tool close || fail "no window to close"
  local status=0
  wait "$run_pid" || status=$?
  run_pid=""
  [ "$status" = 0 ] || { cat "$work/run.out"; fail "run.sh ended with $status"; }
}

echo "== Smartphone: start, second start, close"
start_run smartphone "$shots/smartphone.png"
[ "$(window_tool count | tr -d '\r')" = 1 ] || fail "expected one main window"
# Put another window in front; the second start must bring the first copy forward.
WINEPREFIX=$prefix DISPLAY=$display wine notepad </dev/null >/dev/null 2>&1 &
sleep 1.5
second=0
WINEPREFIX=$prefix DISPLAY=$display wine "$build/zelto.exe" </dev/null || second=$?
[ "$second" = 0 ] || fail "second start exited with $second"
[ "$(window_tool count | tr -d '\r')" = 1 ] || fail "the second start created a window"
window_tool foreground || fail "the running copy did not come to the front"
close_run

echo "== Pocket PC: start and close"
start_run pocketpc "$shots/pocketpc.png"
close_run

echo "== a killed copy does not block the next start"
WINEPREFIX=$prefix wineserver -p
export WINEPREFIX=$prefix DISPLAY=$display
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; cleanup' EXIT
wait_for_file "$work/display"
display=":$(head -n1 "$work/display")"
export DISPLAY=$display
wine "$build/zelto.exe" </dev/null >/dev/null 2>&1 &
first=$!
window_tool wait 30000 || fail "first copy has no window"
kill -9 "$first"
wait "$first" 2>/dev/null || true
wine "$build/zelto.exe" </dev/null >/dev/null 2>&1 &
again=$!
window_tool wait 30000 || fail "the copy started after the kill has no window"
window_tool close
status=0
wait "$again" || status=$?
[ "$status" = 0 ] || fail "closing ended the program with $status"
[ "$(window_tool count | tr -d '\r')" = 0 ] || fail "a main window is left"
echo "ok"
