#!/usr/bin/env bash
# Builds Zelto and runs it in a Wine prefix of its own that persists between
# runs (settings, macros and byte totals survive), on the emulated 240 x 320
# device screen. Without a display it runs under a private Xvfb, writes a
# screenshot once the window is up and keeps running until the client quits.
#
# Usage: scripts/run.sh [options]
#   --smartphone | --pocketpc  choose the device family (kept in the prefix for later runs)
#   --screenshot FILE          where the screenshot goes (default: zelto-screenshot.png);
#                              with a display, a screenshot is taken only when this is given
#   --prefix DIR               the Wine prefix (default: ~/.zelto/prefix)
#   --no-build                 run what is built already
#   --demo                     no internet needed: a local IRC server with the channel #zelto and
#                              a talking user, zbot; Zelto runs in a prefix of its own
#                              (~/.zelto/demo-prefix) pointed at that server, connects and joins
# The exit status is the client's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

family=""
screenshot=""
prefix=${ZELTO_PREFIX:-$HOME/.zelto/prefix}
do_build=1
demo=0

usage() { sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; }

while [ $# -gt 0 ]; do
  case "$1" in
    --smartphone) family=Smartphone ;;
    --pocketpc) family=PocketPC ;;
    --screenshot) screenshot=$2; shift ;;
    --prefix) prefix=$2; shift ;;
    --no-build) do_build=0 ;;
    -h|--help) usage; exit 0 ;;
    --demo) demo=1; prefix=${ZELTO_DEMO_PREFIX:-$HOME/.zelto/demo-prefix} ;;
    # Options added by other tools go here.
    *) echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

if [ "$do_build" = 1 ]; then
  "$root/scripts/deps.sh"
  # The program with its help file and the tools this script starts; the test
  # command builds the rest.
  targets=(zelto zelto_window)
  [ "$demo" = 1 ] && targets+=(zdrive)
  BUILD_DIR=$build "$root/scripts/build.sh" "${targets[@]}"
fi

export WINEPREFIX=$prefix
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX (once)"
  "$root/scripts/make-prefix.sh" "$WINEPREFIX" "${family:-Smartphone}"
fi

headless=0
[ -z "${DISPLAY:-}" ] && headless=1
[ "$headless" = 1 ] && [ -z "$screenshot" ] && screenshot=$PWD/zelto-screenshot.png

. "$root/scripts/wine-session.sh"
demo_pid=""
stop_demo() { [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null; return 0; }
trap 'stop_demo; wine_session_stop' EXIT
wine_session_start

if [ -n "$family" ]; then
  wine reg add 'HKLM\Software\Zelto\Device' /v PlatformType /t REG_SZ /d "$family" /f >/dev/null 2>&1
fi

if [ "$demo" = 1 ]; then
  # The demo's server and zbot run until the client's window is gone.
  ready=$(mktemp -u)
  python3 "$root/scripts/demo.py" --build "$build" --ready "$ready" &
  demo_pid=$!
  until [ -e "$ready" ]; do kill -0 "$demo_pid" 2>/dev/null || { echo "run.sh: the demo server did not start" >&2; exit 1; }; sleep 0.1; done
  rm -f "$ready"
fi

wine "$build/zelto.exe" </dev/null &
client=$!

if [ -n "$screenshot" ]; then
  if wine "$build/tools/zelto_window.exe" wait 90000 </dev/null; then
    # The demo's picture shows the channel, once joined and greeted by zbot.
    [ "$demo" = 1 ] && wine "$build/tools/zdrive.exe" wait-text "Now talking in #zelto" 60000 </dev/null && sleep 2
    sleep 1  # let the window paint
    import -window root -crop 240x320+0+0 "$screenshot"
    echo "Screenshot: $screenshot"
  else
    echo "run.sh: the client's window did not appear" >&2
  fi
fi
[ "$headless" = 1 ] && echo "Running on display $DISPLAY until the client quits."

status=0
wait "$client" || status=$?
exit "$status"
