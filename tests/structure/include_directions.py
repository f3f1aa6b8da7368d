#!/usr/bin/env python3
"""Checks that every #include under src/ points down the layers of the program.

Usage: include_directions.py SRC_DIR

Prints each include that points up (or sideways into a folder not allowed)
and exits 1 when there is one.
"""
import os
import re
import sys

# Each folder and the folders it may include besides itself. Dependencies
# point down only: base at the bottom; the device layer and the settings on
# it; the chat windows, the dialogs and the connection above those; the
# presentation above them all, the main window at the top. The protocol core
# stands alone on the standard library. The resource ids are data every
# folder may name; the resource scripts take the soft-key bar format from the
# device layer.
LAYERS = {
    "base": set(),
    "mobile": {"base"},
    "settings": {"base"},
    "resources": {"mobile"},
    "chat": {"base", "mobile", "settings"},
    "dialogs": {"base", "mobile", "settings"},
    "irc/core": set(),
    "irc": {"base", "mobile", "settings", "irc/core"},
    "presentation": {"base", "mobile", "settings", "chat", "dialogs", "irc", "irc/core"},
    "app": {"base", "mobile", "settings", "chat", "dialogs", "irc", "irc/core", "presentation"},
}
EVERYONE_MAY_INCLUDE = {"resources"}
# Platform headers the protocol core must never see.
PLATFORM_HEADER = re.compile(r"^(windows|winsock|ws2|win|commctrl|shellapi|mmsystem|commdlg|schannel|security)",
                             re.IGNORECASE)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_ENDINGS = (".h", ".cpp", ".rc")


def folder_of(relative_path):
    """The layer a path below src/ belongs to: the longest layer name that is a prefix."""
    parts = relative_path.replace(os.sep, "/")
    best = None
    for layer in LAYERS:
        if parts == layer or parts.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def included_folder(src, including_file, name):
    """The layer of a quoted include, resolved as the build resolves it."""
    here = os.path.dirname(including_file)
    for base in (here, src, os.path.join(src, "resources")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return folder_of(os.path.relpath(candidate, src))
    return None


def check(src):
    faults = []
    for root, _, files in os.walk(src):
        for file in sorted(files):
            if not file.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(root, file)
            relative = os.path.relpath(path, src)
            layer = folder_of(relative)
            if layer is None:
                faults.append(f"{relative}: in no layer of the table")
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, name = match.groups()
                    if kind == "<":
                        if layer == "irc/core" and PLATFORM_HEADER.match(os.path.basename(name)):
                            faults.append(f"{relative}:{number}: the protocol core includes <{name}>")
                        continue
                    target = included_folder(src, path, name)
                    if target is None:
                        faults.append(f'{relative}:{number}: "{name}" is no file of src/')
                    elif target != layer and target not in LAYERS[layer] | EVERYONE_MAY_INCLUDE:
                        faults.append(f'{relative}:{number}: {layer} includes {target} ("{name}")')
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the direction of the layers")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
