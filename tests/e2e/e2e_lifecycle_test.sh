#!/usr/bin/env bash
# The connection's life after the server goes away, against a real ngircd.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/run_lifecycle.py" --shots "${ZELTO_BUILD_DIR:-.}/e2e-shots"
