#!/usr/bin/env bash
# The real program's chat with emoji and IRC formatting through ngircd, in both
# families, with screenshots.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/formatting_shots.py" --shots "${ZELTO_BUILD_DIR:-.}/e2e-shots"
