#!/usr/bin/env bash
# The presenters against a real ngircd on 127.0.0.1, in both device families.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/presenters_e2e.py" --shots "${ZELTO_BUILD_DIR:-.}/presenter-shots"
