#!/usr/bin/env bash
# Runs the flood benchmark (bench/flood.py) with the program built, a Wine
# prefix of its own and a private X screen, and prints the figures.
# Arguments go to bench/flood.py (for example --messages 20000 --runs 1 --receivers zelto,counter).
# Not part of the test command: it measures, it never passes or fails.
set -euo pipefail
. "$(dirname "$0")/bench-setup.sh"
python3 "$root/bench/flood.py" "$@"
