#!/usr/bin/env bash
# inspircd and atheme-services linked on 127.0.0.1: an account, SASL logins
# with a scripted client and with the protocol core's sign-on steps.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/run_account_rig.py" --probe "${ZELTO_BUILD_DIR:-.}/native/sign_on_probe"
