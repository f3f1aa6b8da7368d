#!/usr/bin/env bash
# The device's screen as the real program shows it, in both families, with screenshots.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/device_screen.py" --shots "${ZELTO_BUILD_DIR:-.}/e2e-shots"
