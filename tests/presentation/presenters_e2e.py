#!/usr/bin/env python3
"""The presenters end to end: the real zelto.exe under Wine against ngircd on
127.0.0.1, bob and carol as scripted users. Checks what bob's doings look like
in our tabs and how we answer him, in both device families, with a screenshot
of each.

Usage: presenters_e2e.py [--shots DIR]
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from harness.checks import Checks, main_exit  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.servers import Ngircd  # noqa: E402
from harness.zelto import Zelto  # noqa: E402
from run_e2e import CONNECT, SELECT_TAB, local_presets, wait_count  # noqa: E402


def shows(zelto, needle, timeout=15):
    return zelto.wait_view(needle, timeout) is not None


def tab_text(zelto, index):
    views = zelto.views()
    return views[index][1] if index < len(views) else ""


def presenters(c, family, shots):
    with Ngircd() as irc:
        bob = Peer(irc.port, "bob")
        bob.join("#chan")
        bob.send("TOPIC #chan :all about tests")
        carol = Peer(irc.port, "carol")
        carol.join("#chan")
        zelto = Zelto(family=family, settings=local_presets(irc.port, 65001))
        try:
            zelto.start()
            zelto.command(CONNECT)
            if not c.check("connected line", shows(zelto, "* Connected to server", 30), zelto.views()):
                return
            zelto.type_line("/join #chan")
            c.check("own join opens #chan", shows(zelto, "* Now talking in #chan", 20), zelto.views())
            c.check("topic on joining", shows(zelto, "* Current topic is all about tests"), zelto.views())

            # bob's side of one message, then his action.
            bob.say("#chan", "hi zelto")
            c.check("bob's message in #chan", shows(zelto, "hi zelto") and "bob (" in tab_text(zelto, 1),
                    zelto.views())
            bob.say("#chan", "\x01ACTION waves\x01")
            c.check("bob's action", shows(zelto, "* waves"), zelto.views())

            mark = bob.mark()
            bob.say("zelto", "\x01VERSION\x01")
            answer = bob.wait_for(r"^:zelto!\S+ NOTICE bob :\x01VERSION Zelto for Windows Mobile, running on "
                                  r"Windows CE \d+\.\d+ \(Generic CE Device\)\x01$", 15, mark)
            c.check("version request answered with our text", answer is not None, bob.lines[mark:])
            c.check("version request not shown", "VERSION" not in "".join(t for _, t in zelto.views()),
                    zelto.views())

            bob.send("NOTICE zelto :\x01VERSION bobclient 1.0\x01")
            c.check("bob's version answer", shows(zelto, "* bob is using: bobclient 1.0"), zelto.views())
            bob.send("NOTICE zelto :mind the gap")
            c.check("bob's notice in System", shows(zelto, "mind the gap") and "<-- bob" in tab_text(zelto, 0),
                    zelto.views())

            bob.send("KICK #chan carol :behave")
            c.check("kick in #chan", shows(zelto, "* bob has kicked carol (behave)"), zelto.views())
            bob.send("NICK bobby")
            c.check("bob's nick change in #chan", shows(zelto, "* bob changed name to bobby"), zelto.views())
            zelto.type_line("/LIST")
            c.check("channel list in System", shows(zelto, "* Listing channels :")
                    and shows(zelto, "#chan 2 (all about tests)") and shows(zelto, "- End of channel list"),
                    zelto.views())
            bob.close("gone fishing")
            c.check("bobby's quit in #chan", shows(zelto, "* bobby has quit IRC (")
                    and "gone fishing" in tab_text(zelto, 1), zelto.views())
            c.check("every line went to its tab", "hi zelto" not in tab_text(zelto, 0)
                    and "mind the gap" not in tab_text(zelto, 1), zelto.views())
            if shots:
                os.makedirs(shots, exist_ok=True)
                zelto.screenshot(os.path.join(shots, f"presenters-{family}-channel.png"))
                zelto.command(SELECT_TAB[0])
                c.check("System selected", shows(zelto, "mind the gap") and zelto.wait_view(
                    "* Listing channels :", 10, visible_only=True) is not None, zelto.views())
                zelto.screenshot(os.path.join(shots, f"presenters-{family}-system.png"))
            carol.close()
            if family == "Smartphone":
                reconnects_at_full_delay(c, zelto, irc)
        finally:
            zelto.stop()


def reconnects_at_full_delay(c, zelto, irc):
    """The server goes away for a moment: the next attempt comes after the full
    reconnect delay and joins the open channel again."""
    irc.stop()
    lost = time.time()
    time.sleep(1)
    irc.start()
    c.check("connected again", wait_count(zelto, "* Connected to server", 2, 30), zelto.views())
    delay = time.time() - lost
    c.check("the attempt waited the reconnect delay", 5.5 <= delay <= 15, f"{delay:.1f} s")
    c.check("#chan joined again", wait_count(zelto, "* Now talking in #chan", 2, 15), zelto.views())
    c.check("nothing given up", "given up" not in tab_text(zelto, 0), zelto.views())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shots")
    args = parser.parse_args()
    c = Checks("presenters")
    if not Ngircd.available():
        print("ngircd is not installed")
        sys.exit(1)
    for family in ("Smartphone", "PocketPC"):
        c.run(family, presenters, family, args.shots)
    main_exit(c)


if __name__ == "__main__":
    main()
