#!/usr/bin/env bash
# The real program against a real inspircd on 127.0.0.1 with a scripted peer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/run_e2e.py" inspircd --shots "${ZELTO_BUILD_DIR:-.}/e2e-shots"
