#!/usr/bin/env bash
# Runs the battery benchmark (bench/battery.py) with the program built, a Wine
# prefix of its own and a private X screen, and prints the figures.
# Arguments go to bench/battery.py (for example --idle 10 --messages 20 --clients zelto).
# Not part of the test command: it measures, it never passes or fails.
set -euo pipefail
. "$(dirname "$0")/bench-setup.sh"
python3 "$root/bench/battery.py" "$@"
