#!/usr/bin/env bash
# Runs the client session test against a real IRC server (ngircd) started here
# on 127.0.0.1 with a configuration of our own: no DNS, no ident, a password.
set -euo pipefail
build=${ZELTO_BUILD_DIR:-$(pwd)}
ngircd=/usr/sbin/ngircd
if [ ! -x "$ngircd" ]; then
  echo "skipped: ngircd is not installed"
  exit 0
fi

work=$(mktemp -d)
chmod 755 "$work"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
password=zelto-secret
mkdir -p "$work/conf.d"
echo "Zelto test server" > "$work/motd"
cat > "$work/ngircd.conf" <<CONF
[Global]
  Name = irc.zelto.test
  Info = Zelto test server
  Listen = 127.0.0.1
  Ports = $port
  Password = $password
  MotdFile = $work/motd
[Limits]
  MaxPenaltyTime = 0
  MaxListSize = 0
  MaxJoins = 0
  MaxConnectionsIP = 0
[Options]
  DNS = no
  Ident = no
  PAM = no
  IncludeDir = $work/conf.d
CONF
chmod 644 "$work"/ngircd.conf "$work"/motd
"$ngircd" --configtest -f "$work/ngircd.conf" >/dev/null

"$ngircd" -n -f "$work/ngircd.conf" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2).close()" 2>/dev/null && break
  sleep 0.05
done

export ZELTO_IRC_PORT=$port ZELTO_IRC_PASSWORD=$password
wine "$build/tests/irc_server_session.exe"
