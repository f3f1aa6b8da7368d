#!/usr/bin/env python3
"""Screenshots of a chat with emoji and IRC formatting (bold, italic, underline,
colours, reverse), in both device families: the real zelto.exe against ngircd
on 127.0.0.1, with bob saying the lines. Also checks that no formatting code
reaches the view's text.

Usage (WINEPREFIX: a prefix made by scripts/make-prefix.sh; DISPLAY: an X
screen, e.g. the one scripts/wine-session.sh starts):
    formatting_shots.py [--shots DIR]     (default: build/e2e-shots)
Writes ngircd-Smartphone-formatting.png and ngircd-PocketPC-formatting.png.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.families import run_in_both_families  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.servers import SERVERS  # noqa: E402
from harness.zelto import Zelto  # noqa: E402
from run_e2e import connect, join, local_presets, shoot  # noqa: E402

LINES = [
    ("\x02bold\x02, \x1Ditalic\x1D and \x1Funderlined\x1F", "bold, italic and underlined"),
    ("\x034red \x033green \x0312blue \x037orange\x03 plain", "red green blue orange plain"),
    ("\x030,1 white on black \x03 \x038,2 yellow on navy \x0F \x16reversed\x16", "white on black"),
    ("emoji: \U0001F600 \U0001F44D \U0001F389 \u2605 \u263A done", "emoji:"),
    ("\x02\x034,8loud\x0F and \x02\x0313pink bold\x02\x03 mixed \U0001F44B", "loud and pink bold mixed"),
]
CODES = "\x02\x03\x04\x0f\x11\x16\x1d\x1e\x1f"


def formatted_chat(c, shots, family):
    with SERVERS["ngircd"]() as irc:
        bob = Peer(irc.port, "bob")
        bob.join("#chan")
        zelto = Zelto(family=family, settings=local_presets(irc.port, 65001))
        try:
            zelto.start()
            connect(c, zelto, bob)
            join(c, zelto, "#chan")
            for text, shown in LINES:
                bob.say("#chan", text)
                c.check(f"shown: {shown}", zelto.wait_view(shown, 15) is not None, zelto.views())
            zelto.type_line("\x02me too\x02 \U0001F44D")
            c.check("own formatted line shown", zelto.wait_view("me too \U0001F44D", 15) is not None, zelto.views())
            text = zelto.view()
            c.check("no formatting code in the view's text", not any(code in text for code in CODES), repr(text))
            shoot(zelto, shots, "ngircd", family, "formatting")
            bob.close()
        finally:
            zelto.stop()


if __name__ == "__main__":
    run_in_both_families("formatting screenshots", "formatted chat", formatted_chat)
