# Sourced by the run and test commands: a private X screen and wineserver for
# one prefix, torn down again by wine_session_stop.
# Needs WINEPREFIX set. Starts Xvfb when there is no DISPLAY (or when
# ZELTO_OWN_DISPLAY=1) and exports DISPLAY.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
ZELTO_XVFB_PID=""

wine_session_start() {
  if [ -z "${DISPLAY:-}" ] || [ "${ZELTO_OWN_DISPLAY:-0}" = 1 ]; then
    local fdfile; fdfile=$(mktemp)
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$fdfile" >/dev/null 2>&1 &
    ZELTO_XVFB_PID=$!
    local i; for i in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    # A resource database on the screen (kept by -noreset): with none, Xlib re-reads ~/.Xdefaults* on every XGetDefault.
    if command -v xrdb >/dev/null; then echo "zelto.session: xvfb" | xrdb -nocpp -merge 2>/dev/null || true; fi
  fi
  wineserver -p
  wine wineboot >/dev/null 2>&1 || true
}

wine_session_stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -n "$ZELTO_XVFB_PID" ]; then kill "$ZELTO_XVFB_PID" 2>/dev/null || true; wait "$ZELTO_XVFB_PID" 2>/dev/null || true; fi
}
