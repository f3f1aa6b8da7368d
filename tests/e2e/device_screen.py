#!/usr/bin/env python3
"""The emulated device's screen as the real zelto.exe shows it, in both device
families: the main window, Preferences, the Pocket PC file picker of "..." and
Quick Help (in a prefix with no program for .htm) each fill the work area
between the title bar and the soft keys, their title in the title bar.
Driven from outside only; a screenshot of each goes to the shots folder.

Usage (WINEPREFIX: a prefix made by scripts/make-prefix.sh; DISPLAY: an X
screen, e.g. the one scripts/wine-session.sh starts):
    device_screen.py [--shots DIR]     (default: build/e2e-shots)
Writes device-{Smartphone,PocketPC}-{main,preferences,help}.png and
device-PocketPC-file-picker.png.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.families import run_in_both_families  # noqa: E402
from harness.zelto import Zelto  # noqa: E402
from run_e2e import shoot  # noqa: E402

PREFERENCES, QUICK_HELP = 40019, 40114
BROWSE, IDOK, IDCANCEL = 1035, 1, 2
def fills_work_area(place, scroll_bar=False):
    """The window covers the work area without a frame: its client area is all
    of it, but for the form's own scroll bar."""
    if not place:
        return False
    numbers = [int(n) for n in place.split()]
    width = numbers[4] + (17 if scroll_bar else 0)
    return numbers[:4] == [0, 24, 240, 294] and [width, numbers[5]] == [240, 270]


def places(zelto):
    """{"main": "L T R B W H", "dialog": ...} as zdrive reports them."""
    out = zelto.drive("places").stdout.decode("utf-8", "replace")
    return dict(line.split(" ", 1) for line in out.splitlines() if " " in line)


def wait_dialog(zelto, title, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        shown = zelto.drive("dialog-title").stdout.decode("utf-8", "replace").strip()
        if shown == title:
            return True
        time.sleep(0.2)
    return False


def wait_no_dialog(zelto, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if "dialog" not in places(zelto):
            return True
        time.sleep(0.2)
    return False


def screen(c, shots, family):
    zelto = Zelto(family=family)
    # No program takes .htm here, as in every prefix the scripts make.
    subprocess.run(["wine", "reg", "delete", r"HKCR\.htm", "/f"], env=zelto.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        zelto.start()
        time.sleep(0.5)
        c.check("main window fills the work area", fills_work_area(places(zelto).get("main")), places(zelto))
        shoot(zelto, shots, "device", family, "main")

        zelto.command(PREFERENCES)
        c.require("Preferences opens", wait_dialog(zelto, "Preferences"))
        c.check("Preferences fills the work area", fills_work_area(places(zelto).get("dialog"), scroll_bar=True),
                places(zelto))
        shoot(zelto, shots, "device", family, "preferences")
        if family == "PocketPC":
            zelto.drive("dialog-cmd", str(BROWSE))
            c.require("the file picker opens", wait_dialog(zelto, "Open"))
            c.check("the file picker fills the work area", fills_work_area(places(zelto).get("dialog")), places(zelto))
            shoot(zelto, shots, "device", family, "file-picker")
            zelto.drive("dialog-cmd", str(IDCANCEL))
            c.require("the file picker closes", wait_dialog(zelto, "Preferences"))
        zelto.drive("dialog-cmd", str(IDCANCEL))
        c.require("Preferences closes", wait_no_dialog(zelto))

        zelto.command(QUICK_HELP)
        c.require("Quick Help opens", wait_dialog(zelto, "Zelto Quick Help"))
        c.check("the help page fills the work area", fills_work_area(places(zelto).get("dialog")), places(zelto))
        shoot(zelto, shots, "device", family, "help")
        zelto.drive("dialog-cmd", str(IDOK))
        c.check("Quick Help closes", wait_no_dialog(zelto))
    finally:
        zelto.stop()


if __name__ == "__main__":
    run_in_both_families("device screen", "screen", screen)
