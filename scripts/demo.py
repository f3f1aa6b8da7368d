#!/usr/bin/env python3
"""The demo: a local IRC server with the channel #zelto and a scripted user,
zbot, who talks. Points the demo prefix's settings at that server, waits for
Zelto's window, connects and joins #zelto for the newcomer, then keeps zbot
talking until Zelto is closed.

Usage (from scripts/run.sh --demo, with WINEPREFIX set to the demo prefix):
  demo.py --build BUILD --ready FILE
Writes FILE once the settings are in place, so the caller can start Zelto.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness.peer import Peer  # noqa: E402
from harness.servers import Ngircd  # noqa: E402
from harness.zelto import reg_file  # noqa: E402

SAYINGS = [
    "Welcome to Zelto! Type a line and press Enter to talk to me.",
    "F1 opens Commands, F2 opens Menu. Esc is the Back key.",
    "Try /me waves, or /query zbot for a private chat.",
    "Left and right switch tabs while the input line is empty.",
    "Menu > Preferences... holds your nick and the five server presets.",
    "Commands > Select Macros... pastes a saved line into the input.",
]


def wine(env, *args):
    return subprocess.run(["wine", *args], env=env, capture_output=True)


def import_settings(env, port):
    presets = {}
    for index in range(5):  # every preset local, so nothing in the demo reaches the internet
        presets.update({f"Server{index}": "127.0.0.1", f"Port{index}": port, f"CodePage{index}": 65001})
    body = "REGEDIT4\n\n" + reg_file({**presets, "aserv": 0})
    path = os.path.join(env["WINEPREFIX"], "zelto-demo.reg")
    with open(path, "w") as f:
        f.write(body)
    wine(env, "regedit", "/S", path)


def drive(env, build, *args):
    return wine(env, os.path.join(build, "tools", "zdrive.exe"), *args)


def talk(bot, stop):
    """zbot answers what it is told in #zelto and speaks up now and then."""
    seen = 0
    next_saying = time.time() + 20
    index = 1
    while not stop.is_set():
        with bot.cond:
            new = bot.lines[seen:]
            seen = len(bot.lines)
        for line in new:
            if line is None:
                return
            if " PRIVMSG #zelto :" in line and not line.startswith(":zbot!"):
                speaker = line[1:line.index("!")]
                text = line.split(" PRIVMSG #zelto :", 1)[1]
                if text.startswith("\x01ACTION "):
                    bot.say("#zelto", f"\x01ACTION waves back at {speaker}\x01")
                else:
                    bot.say("#zelto", f"{speaker}: you said \"{text}\"")
            elif " JOIN " in line and not line.startswith(":zbot!"):
                speaker = line[1:line.index("!")]
                bot.say("#zelto", f"Hello {speaker}! {SAYINGS[0]}")
            elif " PRIVMSG zbot :" in line:
                speaker = line[1:line.index("!")]
                bot.say(speaker, "Hi! This is a private query with zbot.")
        if time.time() >= next_saying:
            bot.say("#zelto", SAYINGS[index % len(SAYINGS)])
            index += 1
            next_saying = time.time() + random.uniform(15, 25)
        time.sleep(0.2)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--ready", required=True)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))  # still stops the server on the way out
    env = dict(os.environ)
    with Ngircd(motd="Zelto demo server: everything here runs on this machine.") as server:
        bot = Peer(server.port, "zbot")
        bot.join("#zelto")
        bot.send("TOPIC #zelto :Zelto demo channel: say hello to zbot")
        import_settings(env, server.port)
        open(args.ready, "w").close()
        print(f"demo: IRC server on 127.0.0.1:{server.port}, channel #zelto, zbot talking", flush=True)

        stop = threading.Event()
        threading.Thread(target=talk, args=(bot, stop), daemon=True).start()
        if drive(env, args.build, "wait", "60000").returncode == 0:
            time.sleep(1)
            drive(env, args.build, "cmd", "40020")
            deadline = time.time() + 30
            while time.time() < deadline:
                if "Connected to server" in drive(env, args.build, "view").stdout.decode("utf-8", "replace"):
                    break
                time.sleep(0.5)
            drive(env, args.build, "input", "/join #zelto")
            drive(env, args.build, "enter")
            drive(env, args.build, "gone", str(24 * 3600 * 1000))
        stop.set()
        bot.close()


if __name__ == "__main__":
    main()
