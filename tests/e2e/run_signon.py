#!/usr/bin/env python3
"""Signing on to today's networks, end to end: the real program under Wine
against real servers on 127.0.0.1, driven only from outside.

- SASL PLAIN with inspircd and atheme-services linked to it, through a recording
  proxy: logged in to an account the test registers (WHOIS 330), the password on
  the wire only inside AUTHENTICATE; a wrong password: the failure line, and the
  sign-on goes on.
- A nick held by a second client: welcomed as zelto_, chatting as it, the
  registry still holding zelto, and the next connection trying zelto first.
- A server frozen with SIGSTOP after the join: the lost-connection line, and
  once the server goes on, the reconnection and the rejoin (the program's test
  build with the link watch's times shortened).

Usage: run_signon.py [--shots DIR]
"""
import base64
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.accounts import AccountNetwork  # noqa: E402
from harness.checks import Checks, shots_folder  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.recording_proxy import RecordingProxy  # noqa: E402
from harness.servers import Ngircd  # noqa: E402
from harness.zelto import Zelto, reg_file  # noqa: E402
from run_e2e import CONNECT, DISCONNECT, SELECT_TAB, local_presets, reg_text, wait_count  # noqa: E402

ACCOUNT, PASSWORD, WRONG = "zacct", "right-pass-1", "wrong-pass-2"
CONNECTED = "* Connected to server"
LOST = "* Connection to server lost (no answer for 90 s)"
# The link watch's times in the test build: a dead link is noticed in seconds.
QUIET_MS, ANSWER_MS = 4000, 3000


KEY_UP = 40006


def shoot_system(zelto, shots, name, lines_up=0):
    """A screenshot of the System tab, scrolled up by some lines from where it stands."""
    if shots:
        zelto.command(SELECT_TAB[0])
        for _ in range(lines_up):
            zelto.command(KEY_UP)
        time.sleep(0.5)  # lets the window paint what it just got
        zelto.screenshot(os.path.join(shots, f"signon-{name}.png"))


def system_text(zelto):
    return zelto.views()[0][1]


def signed_on_as(peer, nick):
    """Whether the server knows a user by nick, as peer's WHOIS tells."""
    mark = peer.mark()
    peer.send(f"WHOIS {nick}")
    return peer.wait_for(rf" 311 \S+ {nick} ", 10, mark) is not None


def keep_capture(wire, shots, name):
    """The recorded bytes of both directions, for a reader: the client's lines
    after "> ", the server's after "< "."""
    if not shots:
        return
    with open(os.path.join(shots, f"signon-{name}"), "w") as f:
        f.write("".join(f"> {line}\n" for line in wire.client_lines() if line))
        f.write("".join(f"< {line}\n" for line in bytes(wire.from_server).decode("utf-8", "replace").split("\r\n")
                        if line))


def sasl_session(c, network, password):
    """Zelto signs on through a recording proxy with the SASL login; returns
    (zelto's System tab, the account WHOIS shows, the proxy's recording)."""
    with RecordingProxy(network.port) as proxy:
        settings = local_presets(proxy.port)
        settings.update({"SaslUser0": ACCOUNT, "SaslPwd0": password})
        zelto = Zelto(settings=settings)
        try:
            zelto.start()
            zelto.command(CONNECT)
            c.require("connected", wait_count(zelto, CONNECTED, 1, 40), zelto.views())
            watcher = Peer(network.port, "watcher")
            account = watcher.account("zelto")
            watcher.close()
            return system_text(zelto), account, proxy.recordings[0]
        finally:
            zelto.stop()


def sasl_login(c, shots):
    if not AccountNetwork.available():
        c.check("inspircd and atheme-services installed", False)
        return
    with AccountNetwork() as network:
        c.require("account registered through NickServ", network.register(ACCOUNT, PASSWORD))

        system, account, wire = sasl_session(c, network, PASSWORD)
        keep_capture(wire, shots, "sasl-wire.txt")
        c.check("logged in: WHOIS 330 names the account", account == ACCOUNT, account)
        c.check("no failure line", "Login failed" not in system and "offers no login" not in system, system)
        lines = wire.client_lines()
        c.check("CAP LS 302 is the first line on the wire", lines[:1] == ["CAP LS 302"], lines[:4])
        secret = base64.b64encode(f"{ACCOUNT}\0{ACCOUNT}\0{PASSWORD}".encode()).decode()
        carriers = [line for line in lines if PASSWORD in line or secret in line]
        c.check("the password leaves only inside AUTHENTICATE", carriers == [f"AUTHENTICATE {secret}"], carriers)
        c.check("nothing from the server carries the password",
                PASSWORD.encode() not in wire.from_server and secret.encode() not in wire.from_server)
        c.check("the password is not shown", PASSWORD not in system and secret not in system)

        system, account, wire = sasl_session(c, network, WRONG)
        c.check("wrong password: the failure line",
                "* Login failed (SASL authentication failed); signing on without it" in system, system)
        c.check("wrong password: signed on without an account", account is None, account)
        c.check("wrong password: CAP END after the failure", "CAP END" in wire.client_lines())


def taken_nick(c, shots):
    with Ngircd() as irc:
        holder = Peer(irc.port, "zelto")
        bob = Peer(irc.port, "bob")
        bob.join("#chan")
        zelto = Zelto(settings=local_presets(irc.port, 65001))
        try:
            zelto.start()
            zelto.command(CONNECT)
            c.require("connected", wait_count(zelto, CONNECTED, 1, 30), zelto.views())
            system = system_text(zelto)
            c.check("the refusal and the next nick shown",
                    "* Nickname zelto refused (" in system and "), trying zelto_" in system, system)
            c.check("welcomed as zelto_", signed_on_as(bob, "zelto_"), bob.lines[-6:])
            shoot_system(zelto, shots, "taken-nick", lines_up=25)

            mark = bob.mark()
            zelto.type_line("/join #chan")
            c.check("our own JOIN opens the tab",
                    zelto.wait_view("* Now talking in #chan", 15, visible_only=True) is not None, zelto.views())
            c.check("bob sees zelto_ join", bob.wait_for(r"^:zelto_!\S+ JOIN :?#chan", 15, mark) is not None)
            zelto.type_line("hello as zelto_")
            c.check("bob gets our message from zelto_",
                    bob.wait_for(r"^:zelto_!\S+ PRIVMSG #chan :hello as zelto_$", 15, mark) is not None)
            bob.say("#chan", "hi zelto_")
            c.check("bob's reply shown", zelto.wait_view("hi zelto_", 15) is not None, zelto.views())
            bob.say("zelto_", "a word in private")
            c.check("a private message to zelto_ opens its query tab",
                    zelto.wait_view("* Now talking with bob", 15) is not None, zelto.views())
            c.check("the registry still holds zelto", reg_text(zelto.reg_values(), "Nick") == "zelto",
                    zelto.reg_values().get("Nick"))

            # Once the nick is free, the next connection signs on with it.
            holder.close()
            mark = bob.mark()
            zelto.command(DISCONNECT)
            c.require("disconnected", bob.wait_for(r"^:zelto_!\S+ QUIT", 15, mark) is not None)
            zelto.command(CONNECT)
            c.require("connected again", wait_count(zelto, CONNECTED, 2, 30), zelto.views())
            c.check("the next connection tries zelto first", signed_on_as(bob, "zelto"), bob.lines[-6:])
        finally:
            zelto.stop()
            bob.close()
            holder.close()


def dead_link(c, shots):
    with Ngircd() as irc:
        bob = Peer(irc.port, "bob")
        bob.join("#chan")
        zelto = Zelto(settings=local_presets(irc.port, 65001), program=os.path.join("tests", "zelto_test_seams.exe"))
        zelto.import_registry(reg_file({"LinkQuietMs": QUIET_MS, "LinkAnswerMs": ANSWER_MS},
                                       r"HKEY_CURRENT_USER\Software\Zelto\TestSeams"))
        try:
            zelto.start()
            zelto.command(CONNECT)
            c.require("connected", wait_count(zelto, CONNECTED, 1, 30), zelto.views())
            mark = bob.mark()
            zelto.type_line("/join #chan")
            c.require("joined", bob.wait_for(r"^:zelto!\S+ JOIN :?#chan", 15, mark) is not None)

            zelto.command(SELECT_TAB[0])
            os.kill(irc.process.pid, signal.SIGSTOP)
            frozen = time.time()
            try:
                lost = zelto.wait_view(LOST, 100) is not None
                took = time.time() - frozen
            finally:
                os.kill(irc.process.pid, signal.SIGCONT)
            c.check("within 100 s the lost-connection line", lost, system_text(zelto)[-600:])
            print(f"  figure: lost-connection line {took:.1f} s after the server froze "
                  f"(quiet {QUIET_MS / 1000:g} s + answer {ANSWER_MS / 1000:g} s)", flush=True)
            shoot_system(zelto, shots, "dead-link")

            mark = bob.mark()
            c.check("reconnected once the server goes on", wait_count(zelto, CONNECTED, 2, 60), zelto.views())
            c.check("and rejoined #chan", bob.wait_for(r"^:zelto!\S+ JOIN :?#chan", 30, mark) is not None,
                    bob.lines[mark:])
        finally:
            zelto.stop()
            bob.close()


def main():
    shots = shots_folder()
    checks = Checks("signing on")
    checks.run("SASL login", sasl_login, shots)
    checks.run("taken nick", taken_nick, shots)
    checks.run("dead link", dead_link, shots)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
