#!/usr/bin/env python3
"""End-to-end run: the real zelto.exe under Wine against a real IRC server on
127.0.0.1, with a scripted peer as the other user. Drives the program only from
outside (window messages through zdrive, the registry through Wine's reg).

Usage: run_e2e.py ngircd|inspircd [--shots DIR]
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.checks import Checks  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.servers import SERVERS  # noqa: E402
from harness.zelto import Zelto  # noqa: E402

CONNECT, DISCONNECT, QUIT = 40020, 40021, 40002
FIRST_START_VALUES = ["FullName", "Email", "Nick", "User", "SndFile", "aserv", "T9", "NewMsgSound"] + [
    f"{name}{i}" for name in ("Server", "pwd", "Port", "CodePage") for i in range(5)]


def local_preset(port, code_page=0, index=0):
    return {f"Server{index}": "127.0.0.1", f"Port{index}": port, f"CodePage{index}": code_page,
            "aserv": index}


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
        c.check("no active-server values before a save",
                not any(name in values for name in ("Server", "pwd", "Port", "CodePage")), values.keys())
        c.check("SndFile stored empty", values.get("SndFile", ("", "x"))[1] == "", values.get("SndFile"))
        c.check("totals stored on exit", "send" in values and "recv" in values, values.keys())
    finally:
        zelto.stop()


def connect_and_join(c, zelto, peer, channel="#chan"):
    zelto.command(CONNECT)
    c.check("connected line", zelto.wait_view("* Connected to server", 30) is not None, zelto.views())
    c.check("peer sees our sign-on", peer.sync())
    zelto.type_line(f"/join {channel}")
    c.check(f"tab {channel} opens", zelto.wait_view(f"Now talking in {channel}", 20, visible_only=True)
            is not None, zelto.views())


def conversation(c, server, shots, family):
    """Chat both ways, action, CTCP VERSION, notice, topic, nick, kick, quit,
    own nick change, reconnect after a server restart, Disconnect and Quit."""
    with SERVERS[server]() as irc:
        bob = Peer(irc.port, "bob")
        bob.send("JOIN #chan")
        bob.wait_for(r" 366 ")
        zelto = Zelto(family=family, settings=local_preset(irc.port, 65001))
        try:
            zelto.start()
            mark = bob.mark()
            connect_and_join(c, zelto, bob)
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
            c.check("own line shown escaped", zelto.wait_view("ёлка & <b>", 10) is not None, zelto.views())

            bob.say("#chan", "\x01ACTION waves\x01")
            c.check("action shown", zelto.wait_view("bob waves", 15) is not None, zelto.views())

            mark = bob.mark()
            bob.say("zelto", "\x01VERSION\x01")
            answer = bob.wait_for(r"NOTICE bob :\x01VERSION .+\x01", 15, mark)
            c.check("CTCP VERSION answered", answer is not None, bob.lines[mark:])

            bob.send("NOTICE zelto :psst, a notice")
            c.check("notice shown in System", zelto.wait_view("psst, a notice", 15) is not None, zelto.views())

            bob.send("TOPIC #chan :the new topic")
            c.check("topic shown", zelto.wait_view("the new topic", 15) is not None, zelto.views())

            bob.send("NICK bobby")
            c.check("nick change shown", zelto.wait_view("bobby", 15) is not None, zelto.views())

            carol = Peer(irc.port, "carol")
            carol.send("JOIN #chan")
            carol.wait_for(r" 366 ")
            c.check("carol's join shown", zelto.wait_view("carol", 15) is not None, zelto.views())
            carol.close("off to bed")
            c.check("carol's quit shown", zelto.wait_view("off to bed", 15) is not None, zelto.views())

            mark = bob.mark()
            zelto.type_line("/nick zelto2")
            c.check("own nick change confirmed", bob.wait_for(r"^:zelto!\S+ NICK :?zelto2", 15, mark) is not None)
            time.sleep(1)
            c.check("own nick saved", zelto.reg_values().get("Nick", ("", ""))[1] == "zelto2",
                    zelto.reg_values().get("Nick"))

            bob.send("KICK #chan zelto2 :enough")
            c.check("kick shown", zelto.wait_view("enough", 15) is not None, zelto.views())
            if shots:
                zelto.screenshot(os.path.join(shots, f"{server}-{family}-channel.png"))

            # The server goes away and comes back: the program reconnects by itself.
            bob.close()
            irc.stop()
            c.check("connection loss noticed", wait_count(zelto, "Connecting to server", 2, 30), zelto.views())
            irc.start()
            c.check("reconnected after the server came back",
                    wait_count(zelto, "* Connected to server", 2, 60), zelto.views())
            bob = Peer(irc.port, "bob")
            bob.send("JOIN #chan")
            bob.wait_for(r" 366 ")

            zelto.command(DISCONNECT)
            c.check("disconnect line", zelto.wait_view("You are now disconnected from server", 15) is not None)

            zelto.command(CONNECT)
            c.check("connects again", wait_count(zelto, "* Connected to server", 3, 30), zelto.views())
            bob.sync()
            time.sleep(1)
            mark = bob.mark()
            if shots:
                zelto.screenshot(os.path.join(shots, f"{server}-{family}-system.png"))
            zelto.command(QUIT)
            c.check("Quit ends the program", zelto.wait_exit(30) is not None)
            c.check("QUIT on the wire", bob.wait_for(r"QUIT :.*Zelto - bye bye!", 15, mark) is not None,
                    bob.lines[mark:])
            values = zelto.reg_values()
            sent = int(values.get("send", ("", "0x0"))[1], 16)
            received = int(values.get("recv", ("", "0x0"))[1], 16)
            c.check("traffic totals stored", sent > 0 and received > 0, (sent, received))
            c.check("settings kept", values.get("Server0", ("", ""))[1] == "127.0.0.1", values.get("Server0"))
            bob.close()
        finally:
            zelto.stop()


def wait_count(zelto, needle, count, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if sum(text.count(needle) for _, text in zelto.views()) >= count:
            return True
        time.sleep(0.3)
    return False


def cyrillic_code_page(c, server, shots, family):
    """A preset with code page 1251, the peer speaking 1251."""
    with SERVERS[server]() as irc:
        bob = Peer(irc.port, "bob", encoding="cp1251")
        bob.send("JOIN #chan")
        bob.wait_for(r" 366 ")
        zelto = Zelto(family=family, settings=local_preset(irc.port, 1251, index=1))
        try:
            zelto.start()
            connect_and_join(c, zelto, bob)
            bob.say("#chan", "Съешь же ещё этих мягких булок")
            c.check("1251 text from bob shown", zelto.wait_view("Съешь же ещё этих мягких булок", 15)
                    is not None, zelto.views())
            mark = bob.mark()
            zelto.type_line("да, выпей чаю")
            c.check("our text reaches bob in 1251", bob.wait_for(r"PRIVMSG #chan :да, выпей чаю$", 15, mark)
                    is not None, bob.lines[mark:])
            bob.close()
        finally:
            zelto.stop()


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
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
