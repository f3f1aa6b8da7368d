#!/usr/bin/env bash
# The includes under src/ point down the layers only (see include_directions.py).
set -euo pipefail
source_dir=${ZELTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
exec python3 "$source_dir/tests/structure/include_directions.py" "$source_dir/src"
