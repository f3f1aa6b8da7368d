#!/usr/bin/env python3
"""End-to-end run of the connection's life after the server goes away: the
real zelto.exe under Wine, a real ngircd on 127.0.0.1, driven only from outside.

- A Disconnect during the wait before an automatic attempt calls it off.
- After the last automatic attempt the give-up line stands in the System tab
  and a screenshot of the open Menu is kept: Connect offered again, Disconnect
  grey. (Menus are the program's own objects under Wine, unreadable from
  another process; menu_state_test checks the states through the real window.)

Usage: run_lifecycle.py [--shots DIR]
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.checks import Checks, shots_folder  # noqa: E402
from harness.servers import Ngircd  # noqa: E402
from harness.zelto import Zelto  # noqa: E402

CONNECT, DISCONNECT = 40020, 40021
CONNECTING = "* Connecting to server..."
GIVEN_UP = "* Unable to connect to server, given up trying"


def local_presets(port):
    values = {"aserv": 0}
    for index in range(5):
        values.update({f"Server{index}": "127.0.0.1", f"Port{index}": port})
    return values


def system(zelto):
    return zelto.views()[0][1]


def wait_system(zelto, predicate, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate(system(zelto)):
            return True
        time.sleep(0.5)
    return False


def connected_then_server_gone(c, zelto, irc):
    zelto.start()
    zelto.command(CONNECT)
    c.require("connected", zelto.wait_view("* Connected to server", 30) is not None, zelto.views())
    irc.stop()
    c.require("the server going away starts the automatic attempts",
              wait_system(zelto, lambda text: text.count(CONNECTING) >= 2, 30), system(zelto))


def disconnect_during_wait(c, shots, family):
    irc = Ngircd().start()
    zelto = Zelto(family=family, settings=local_presets(irc.port))
    try:
        connected_then_server_gone(c, zelto, irc)
        zelto.command(DISCONNECT)
        c.require("disconnected", zelto.wait_view("* You are now disconnected from server", 10) is not None)
        attempts = system(zelto).count(CONNECTING)
        time.sleep(15)  # more than two reconnect delays
        c.check("no attempt follows the Disconnect", system(zelto).count(CONNECTING) == attempts, system(zelto))
    finally:
        zelto.stop()
        irc.cleanup()


def open_menu_shot(zelto, path):
    """Presses the right soft key (F2) on the emulated screen, opens its Server
    popup (the fifth item) and keeps a picture of it."""
    env = zelto.env
    subprocess.run(["xdotool", "mousemove", "120", "60", "click", "1"], env=env)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "F2"], env=env)
    time.sleep(1)
    subprocess.run(["xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Right"], env=env)
    time.sleep(1)
    zelto.screenshot(path)
    subprocess.run(["xdotool", "key", "Escape", "Escape"], env=env)


def give_up(c, shots, family):
    irc = Ngircd().start()
    zelto = Zelto(family=family, settings=local_presets(irc.port))
    try:
        connected_then_server_gone(c, zelto, irc)
        c.require("the give-up line after the last attempt",
                  wait_system(zelto, lambda text: GIVEN_UP in text, 60), system(zelto))
        if shots:
            open_menu_shot(zelto, os.path.join(shots, f"menu-after-give-up-{family}.png"))
    finally:
        zelto.stop()
        irc.cleanup()


def main():
    shots = shots_folder()
    checks = Checks("connection life")
    checks.run("Disconnect during the wait before an attempt", disconnect_during_wait, shots, "Smartphone")
    for family in ("Smartphone", "PocketPC"):
        checks.run(f"give-up, {family}", give_up, shots, family)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
