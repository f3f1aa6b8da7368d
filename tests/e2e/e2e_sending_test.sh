#!/usr/bin/env bash
# The real program against servers with their ordinary flood limits, a server
# that stops reading and a user flooding it with VERSION requests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/run_sending.py" --shots "${ZELTO_BUILD_DIR:-.}/e2e-shots"
