#!/usr/bin/env python3
"""End-to-end run: the real zelto.exe under Wine against a real IRC server on
127.0.0.1, with a scripted peer as the other user. Drives the program only from
outside (window messages through zdrive, the registry through Wine's reg).

Usage: run_e2e.py ngircd|inspircd [--shots DIR]
"""
import argparse
import contextlib
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.checks import Checks  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.servers import SERVERS  # noqa: E402
from harness.zelto import Zelto  # noqa: E402

CONNECT, DISCONNECT, QUIT = 40020, 40021, 40002
SELECT_TAB = [40011, 40018, 40012, 40013, 40014]  # tabs 0 (System) to 4
FIRST_START_VALUES = ["FullName", "Email", "Nick", "User", "SndFile", "aserv", "T9", "NewMsgSound"] + [
    f"{name}{i}" for name in ("Server", "pwd", "Port", "CodePage") for i in range(5)]
MOTD = "Welcome to the test network"


def local_presets(port, code_page=0, active=0):
    """Every preset on the local server, so nothing can reach a public host."""
    values = {"aserv": active}
    for index in range(5):
        values.update({f"Server{index}": "127.0.0.1", f"Port{index}": port, f"CodePage{index}": code_page})
    return values


def reg_text(values, name):
    return values.get(name, ("", ""))[1]


def first_start(c, server, shots, family):
    """A first start leaves the defaults in the registry and nothing of the active server."""
    zelto = Zelto(family=family)
    try:
        zelto.start()
        c.check("welcome line in System", "Welcome to Zelto!" in zelto.view(), zelto.view())
        zelto.drive("close")
        c.check("window close ends the program", zelto.wait_exit(30) is not None)
        values = zelto.reg_values()
        missing = [name for name in FIRST_START_VALUES if name not in values]
        c.check("first start writes every default", not missing, f"missing {missing}")
        c.check("identity defaults", [reg_text(values, n) for n in ("Nick", "User", "FullName")] ==
                ["zelto", "zelto_user", "zelto_username"], values)
        c.check("no active-server values before a save",
                not any(name in values for name in ("Server", "pwd", "Port", "CodePage")), values.keys())
        c.check("SndFile stored empty", reg_text(values, "SndFile") == "", values.get("SndFile"))
        c.check("totals stored on exit", "send" in values and "recv" in values, values.keys())
    finally:
        zelto.stop()


def connect(c, zelto, peer, nick="zelto", count=1):
    """Connect, then the server knows us by the identity of the settings."""
    zelto.command(CONNECT)
    c.require("connected line", wait_count(zelto, "* Connected to server", count, 60), zelto.views())
    c.require("welcome and message of the day received", wait_count(zelto, MOTD, count, 30), zelto.views())
    mark = peer.mark()
    peer.send(f"WHOIS {nick}")
    whois = peer.wait_for(rf" 311 \S+ {nick} ", 15, mark)
    c.require("signed on with the stored identity", whois is not None and "zelto_user" in whois
              and whois.endswith(":zelto_username"), whois)


@contextlib.contextmanager
def connected(c, server, family, code_page, active=0, encoding="utf-8"):
    """A running server, bob on it in #chan, and zelto connected to it with
    every preset there; yields (server, bob, zelto) and stops zelto after."""
    with SERVERS[server]() as irc:
        bob = Peer(irc.port, "bob", encoding=encoding)
        bob.join("#chan")
        zelto = Zelto(family=family, settings=local_presets(irc.port, code_page, active))
        try:
            zelto.start()
            connect(c, zelto, bob)
            yield irc, bob, zelto
            bob.close()
        finally:
            zelto.stop()


def join(c, zelto, channel):
    zelto.type_line(f"/join {channel}")
    c.require(f"tab {channel} opens and is selected",
              zelto.wait_view(f"* Now talking in {channel}", 20, visible_only=True) is not None, zelto.views())


def conversation(c, server, shots, family):
    """Chat both ways, action, CTCP VERSION, notice, topic, nick, query, unread
    mark, kick, quit, own nick change, reconnection after a server restart,
    Disconnect, Connect again and Quit."""
    with SERVERS[server]() as irc:
        bob = Peer(irc.port, "bob")
        bob.join("#chan")
        zelto = Zelto(family=family, settings=local_presets(irc.port, 65001))
        try:
            zelto.start()
            connect(c, zelto, bob)
            c.check("message of the day between separators in System",
                    zelto.wait_view(MOTD, 15) is not None and "--------\r\n" in zelto.views()[0][1], zelto.views())
            shoot(zelto, shots, server, family, "system")

            mark = bob.mark()
            join(c, zelto, "#chan")
            c.check("bob sees zelto join", bob.wait_for(r"^:zelto!\S+ JOIN :?#chan", 15, mark) is not None)

            bob.say("#chan", "hi there")
            c.check("message from bob shown", zelto.wait_view("hi there", 15) is not None, zelto.views())
            bob.say("#chan", "привет, мир")
            c.check("UTF-8 from bob shown", zelto.wait_view("привет, мир", 15) is not None, zelto.views())

            mark = bob.mark()
            zelto.type_line("hello from zelto")
            c.check("our message reaches bob",
                    bob.wait_for(r"PRIVMSG #chan :hello from zelto$", 15, mark) is not None)
            c.check("input cleared after sending", zelto.input_text() == "", zelto.input_text())
            mark = bob.mark()
            zelto.type_line("ёлка & <b>")
            c.check("our UTF-8 message reaches bob", bob.wait_for(r"PRIVMSG #chan :ёлка & <b>$", 15, mark) is not None)
            c.check("own line shown as typed", zelto.wait_view("ёлка & <b>", 10) is not None, zelto.views())

            bob.say("#chan", "\x01ACTION waves\x01")
            c.check("action shown", zelto.wait_view("* waves", 15) is not None, zelto.views())
            mark = bob.mark()
            zelto.type_line("/me waves back")
            c.check("our action reaches bob",
                    bob.wait_for(r"PRIVMSG #chan :\x01ACTION waves back\x01$", 15, mark) is not None)

            mark = bob.mark()
            bob.say("zelto", "\x01VERSION\x01")
            answer = bob.wait_for(r"NOTICE bob :\x01VERSION Zelto for Windows Mobile, .+\x01$", 15, mark)
            c.check("CTCP VERSION answered", answer is not None, bob.lines[mark:])

            bob.send("NOTICE zelto :psst, a notice")
            c.check("notice shown in System", "psst, a notice" in (zelto.wait_view("psst, a notice", 15) or "")
                    and "psst, a notice" in zelto.views()[0][1], zelto.views())

            bob.send("TOPIC #chan :the new topic")
            c.check("topic shown", zelto.wait_view("bob sets topic: the new topic", 15) is not None, zelto.views())

            bob.send("NICK bobby")
            c.check("nick change shown", zelto.wait_view("* bob changed name to bobby", 15) is not None, zelto.views())

            carol = Peer(irc.port, "carol")
            carol.join("#chan")
            c.check("carol's join shown", zelto.wait_view("* carol has joined #chan", 15) is not None, zelto.views())
            carol.close("off to bed")
            c.check("carol's quit shown", zelto.wait_view("* carol has quit IRC (", 15) is not None
                    and zelto.wait_view("off to bed", 5) is not None, zelto.views())

            # A private message opens a query tab; back in #chan, the next one marks it unread.
            bob.say("zelto", "a word in private")
            c.check("query tab opens with the message",
                    zelto.wait_view("* Now talking with bobby", 15, visible_only=True) is not None
                    and zelto.wait_view("a word in private", 5) is not None, zelto.views())
            zelto.command(SELECT_TAB[1])
            c.check("#chan selected again", zelto.wait_view("hello from zelto", 10, visible_only=True) is not None)
            bob.say("zelto", "are you there?")
            bob.say("#chan", "see the red tab")
            c.check("second private line in the query tab",
                    any("are you there?" in text and not visible for visible, text in wait_views(
                        zelto, "are you there?")), zelto.views())
            c.check("#chan still shown", zelto.wait_view("see the red tab", 15, visible_only=True) is not None)
            shoot(zelto, shots, server, family, "channel")

            mark = bob.mark()
            zelto.type_line("/nick zelto2")
            c.check("own nick change confirmed", bob.wait_for(r"^:zelto!\S+ NICK :?zelto2", 15, mark) is not None)
            c.check("own nick saved", wait_registry(zelto, "Nick", "zelto2"), zelto.reg_values().get("Nick"))
            c.check("active server saved with it", reg_text(zelto.reg_values(), "Server") == "127.0.0.1",
                    zelto.reg_values().get("Server"))

            bob.send("KICK #chan zelto2 :enough")
            c.check("kick shown", zelto.wait_view("* bobby has kicked zelto2 (enough)", 15) is not None, zelto.views())

            # The server goes away and comes back: the program reconnects by itself
            # after the reconnect delay and joins its tabs' channels again.
            bob.close()
            lost = time.time()  # taken before the server goes, so the delay is never understated
            irc.stop()
            time.sleep(1)
            irc.start()
            c.require("reconnected after the server came back",
                      wait_count(zelto, "* Connected to server", 2, 60), zelto.views())
            delay = time.time() - lost
            c.check("reconnection waits the reconnect delay", 5.5 <= delay <= 20, f"{delay:.1f} s")
            bob = Peer(irc.port, "bob")
            mark = bob.mark()
            bob.send("JOIN #chan")
            rejoined = sees_in_channel(bob, "zelto2", mark, names=True)
            c.check("channel joined again after the reconnection", rejoined, system_answers(zelto))
            join_if_missing(rejoined, zelto, bob, "zelto2", mark)

            mark = bob.mark()
            zelto.command(DISCONNECT)
            c.check("disconnect line", zelto.wait_view("* You are now disconnected from server", 15) is not None)
            c.check("disconnect leaves the server", bob.wait_for(r"^:zelto2!\S+ QUIT", 15, mark) is not None,
                    bob.lines[mark:])

            mark = bob.mark()
            zelto.command(CONNECT)
            c.require("connects again", wait_count(zelto, "* Connected to server", 3, 60), zelto.views())
            rejoined = sees_in_channel(bob, "zelto2", mark)
            c.check("channel joined again after Connect", rejoined, system_answers(zelto))
            join_if_missing(rejoined, zelto, bob, "zelto2", mark)
            mark = bob.mark()
            zelto.command(QUIT)
            c.check("Quit ends the program", zelto.wait_exit(30) is not None)
            c.check("QUIT on the wire", bob.wait_for(r"^:zelto2!\S+ QUIT :.*Zelto - bye bye!", 15, mark) is not None,
                    bob.lines[mark:])
            values = zelto.reg_values()
            sent = int(reg_text(values, "send") or "0", 16)
            received = int(reg_text(values, "recv") or "0", 16)
            c.check("traffic totals stored", sent > 100 and received > sent, (sent, received))
            c.check("settings kept", [reg_text(values, n) for n in ("Server0", "Nick")] == ["127.0.0.1", "zelto2"],
                    values)
            bob.close()
        finally:
            zelto.stop()


def sees_in_channel(peer, nick, mark, channel="#chan", names=False):
    """Whether peer, in channel, has nick with it: in the names it got on joining
    (names=True), or from nick's JOIN since mark."""
    reply = peer.wait_for(rf" 353 \S+ . {channel} :", 5, mark) if names else None
    if reply and re.search(rf"[:@+ ]{nick}( |$)", reply.split(" :", 1)[1]):
        return True
    return peer.wait_for(rf"^:{nick}!\S+ JOIN :?{channel}$", 15, mark) is not None


def system_answers(zelto):
    """The System tab's lines that tell why a join went wrong (the server's refusals)."""
    lines = zelto.views()[0][1].splitlines()
    return [line for line in lines if "regist" in line or "#chan" in line] or lines[-5:]


def join_if_missing(joined, zelto, peer, nick, mark, channel="#chan"):
    """Joins by hand when the automatic join did not happen, so that the checks
    after it still see a shared channel."""
    if not joined:
        zelto.type_line(f"/join {channel}")
        peer.wait_for(rf"^:{nick}!\S+ JOIN :?{channel}$", 15, mark)


def shoot(zelto, shots, server, family, what):
    if shots:
        time.sleep(0.5)  # lets the window paint what it just got
        zelto.screenshot(os.path.join(shots, f"{server}-{family}-{what}.png"))


def wait_views(zelto, needle, timeout=15):
    zelto.wait_view(needle, timeout)
    return zelto.views()


def wait_registry(zelto, name, expected, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if reg_text(zelto.reg_values(), name) == expected:
            return True
        time.sleep(0.3)
    return False


def wait_count(zelto, needle, count, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if sum(text.count(needle) for _, text in zelto.views()) >= count:
            return True
        time.sleep(0.3)
    return False


def cyrillic_code_page(c, server, shots, family):
    """A preset with code page 1251, the peer speaking 1251."""
    with connected(c, server, family, 1251, active=1, encoding="cp1251") as (irc, bob, zelto):
        join(c, zelto, "#chan")
        bob.say("#chan", "Съешь же ещё этих мягких булок")
        c.check("1251 text from bob shown", zelto.wait_view("Съешь же ещё этих мягких булок", 15)
                is not None, zelto.views())
        mark = bob.mark()
        zelto.type_line("да, выпей чаю")
        c.check("our text reaches bob in 1251", bob.wait_for(r"PRIVMSG #chan :да, выпей чаю$", 15, mark)
                is not None, bob.lines[mark:])


CYRILLIC = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"


def cyrillic(count, start=0):
    return "".join(CYRILLIC[(start + i) % len(CYRILLIC)] for i in range(count))


def message_texts(peer, mark, nick, target, length, timeout=15):
    """The texts of nick's messages to target that peer got since mark, once
    they hold length characters together (or the time is up)."""
    pattern = re.compile(rf"^:{nick}!\S+ PRIVMSG {re.escape(target)} :(.*)$")
    deadline = time.time() + timeout
    while True:
        with peer.cond:
            lines = [line for line in peer.lines[mark:] if line is not None]
        texts = [m.group(1) for m in map(pattern.match, lines) if m]
        if sum(map(len, texts)) >= length or time.time() > deadline:
            return texts
        time.sleep(0.2)


def shown_count(zelto, text):
    return sum(view.count(text) for _, view in zelto.views())


def long_messages(c, server, shots, family):
    """Long messages and actions reach the other user whole: each piece leaves
    room for the prefix the server puts in front when it relays it, and each
    piece of an action is an action of its own."""
    with connected(c, server, family, 65001) as (irc, bob, zelto):
        join(c, zelto, "#chan")

        text = cyrillic(255)
        mark = bob.mark()
        zelto.type_line(text)
        texts = message_texts(bob, mark, "zelto", "#chan", len(text))
        c.check("255 Cyrillic characters reach bob whole", "".join(texts) == text, texts)
        c.check("shown once, whole", zelto.wait_view(text, 10) is not None and shown_count(zelto, text) == 1,
                zelto.views())

        # The input line takes 255 UTF-16 units per Enter: 200 emoji go out in two.
        emoji = "".join(chr(0x1F600 + i % 64) for i in range(200))
        mark = bob.mark()
        zelto.enter_all(emoji)
        texts = message_texts(bob, mark, "zelto", "#chan", len(emoji))
        c.check("200 emoji reach bob whole", "".join(texts) == emoji, texts)

        action = cyrillic(251, 5)  # "/me " and the action fill the 255 characters of the input line
        mark = bob.mark()
        zelto.type_line("/me " + action)
        start = "\x01ACTION "
        texts = message_texts(bob, mark, "zelto", "#chan", len(action) + 2 * (len(start) + 1))
        c.check("a long action arrives in more than one piece", len(texts) > 1, texts)
        c.check("every piece of the action is a whole action",
                all(t.startswith(start) and t.endswith("\x01") for t in texts), texts)
        c.check("the action reaches bob whole", "".join(t[len(start):-1] for t in texts) == action, texts)
        c.check("the action is shown once, whole", zelto.wait_view("* " + action, 10) is not None
                and shown_count(zelto, action) == 1, zelto.views())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server", choices=sorted(SERVERS))
    parser.add_argument("--shots", default=os.environ.get("ZELTO_E2E_SHOTS"))
    parser.add_argument("--family", action="append")
    args = parser.parse_args()
    if not SERVERS[args.server].available():
        print(f"{args.server} is not installed (scripts/deps.sh installs it)")
        return 1
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    checks = Checks(f"end to end ({args.server})")
    for family in args.family or ["Smartphone", "PocketPC"]:
        checks.run(f"first start, {family}", first_start, args.server, args.shots, family)
        checks.run(f"conversation, {family}", conversation, args.server, args.shots, family)
    checks.run("code page 1251", cyrillic_code_page, args.server, args.shots, "Smartphone")
    checks.run("long messages", long_messages, args.server, args.shots, "Smartphone")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
