# Sourced by the benchmark scripts: installs the comparison clients, builds the
# program with the tools that drive it, prepares a Wine prefix of its own and
# starts a private X screen and wineserver, torn down again on exit.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
# The comparison clients: irssi runs in tmux, weechat needs its fifo plugin.
missing=()
for p in tmux irssi weechat-headless weechat-plugins inspircd ngircd strace; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
BUILD_DIR=$build "$root/scripts/build.sh" zelto zdrive zelto_window keepalive

export WINEPREFIX=$build/bench-prefix
[ -f "$WINEPREFIX/system.reg" ] || "$root/scripts/make-prefix.sh" "$WINEPREFIX" Smartphone
export LANG=C.UTF-8 ZELTO_BUILD_DIR=$build
ZELTO_OWN_DISPLAY=1
. "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start
export ZELTO_XVFB_PID  # the X server is part of what Zelto costs
