#!/usr/bin/env bash
# The real program over TLS: ngircd with certificates the test makes, a trusted
# one, one for another host name and a self-signed one pinned by the user, and
# the wire between them recorded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/run_tls_e2e.py" --shots "${ZELTO_BUILD_DIR:-.}/e2e-shots"
