#!/usr/bin/env bash
# The TLS channel against real TLS servers on 127.0.0.1 (see tls_channel_run.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/tls_channel_run.py"
