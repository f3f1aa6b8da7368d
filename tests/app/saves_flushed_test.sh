#!/usr/bin/env bash
# Each save that must survive a crash asks the registry to put its key on disk
# (RegFlushKey) after writing it. Wine 8 accepts the flush but writes its hive
# files only periodically, so the flush is seen in the registry's trace of the
# program's calls, not in user.reg.
set -euo pipefail
build=${ZELTO_BUILD_DIR:-$(pwd)}
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
WINEDEBUG=+reg,+debugstr wine "$build/tests/saves_flushed_session.exe" 2>"$trace"
python3 - "$trace" <<'PY'
import re
import sys

# Each scenario, the value its save writes.
EXPECTED = {"preferences-ok": "Nick", "own-nick": "Nick", "exit-totals": "send"}
scenario = None
written = {}  # handle -> names of the values written through it since its last flush
unflushed = {}
for line in open(sys.argv[1], errors="replace"):
    mark = re.search(r'zelto-scenario:([\w-]+)', line)
    if mark:
        if scenario in EXPECTED:
            unflushed[scenario] = set().union(*written.values())
        scenario = mark.group(1)
        written = {}
        continue
    if scenario not in EXPECTED:
        continue
    value = re.search(r'NtSetValueKey \((\w+),L"([^"]*)"', line)
    if value:
        written.setdefault(value.group(1), set()).add(value.group(2))
        continue
    flush = re.search(r'NtFlushKey key=(\w+)', line)
    if flush:
        written.pop(flush.group(1), None)
failed = False
for name, value in EXPECTED.items():
    if name not in unflushed:
        print(f"{name}: the scenario did not run")
        failed = True
    elif value in unflushed[name]:
        print(f"{name}: \"{value}\" was written and its key not flushed")
        failed = True
    else:
        print(f"{name}: \"{value}\" written and flushed")
sys.exit(1 if failed else 0)
PY
