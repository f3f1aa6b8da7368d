#!/usr/bin/env bash
# Signing on to today's networks with the real program: SASL with inspircd and
# atheme-services, a taken nick, and a dead link noticed and recovered from.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/run_signon.py" --shots "${ZELTO_BUILD_DIR:-.}/e2e-shots"
