#!/usr/bin/env python3
"""End-to-end run of what Zelto sends and when: the real zelto.exe under Wine
against servers with their ordinary flood limits, a stalled server and a
hostile user. Driven only from outside (zdrive, Wine's reg).

- A server that stops reading never freezes the window, a typed line is then
  refused and stays, and Quit ends the program within two seconds.
- 500 CTCP VERSION requests from another user through inspircd with its
  default connect-class limits: Zelto stays on, answers at most a few, says
  how many it ignored, and still talks.
- A 20-line paste and a 2 000-character message reach another user through
  ngircd with its default limits, whole and in order.

Usage: run_sending.py [--shots DIR]
"""
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.checks import Checks, shots_folder  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.servers import Inspircd, Ngircd, free_port, wait_listening  # noqa: E402
from harness.zelto import Zelto  # noqa: E402

CONNECT, QUIT = 40020, 40002
CONNECTED = "* Connected to server"


def local_presets(port):
    values = {"aserv": 0}
    for index in range(5):
        values.update({f"Server{index}": "127.0.0.1", f"Port{index}": port, f"CodePage{index}": 65001})
    return values


class DefaultLimitsNgircd(Ngircd):
    """ngircd as shipped: it throttles a client that sends too fast."""
    limits = ""


class DefaultLimitsInspircd(Inspircd):
    """inspircd whose clients get its default connect class; the scripted
    peers connect on a port of their own without limits, so that they can
    flood."""

    def __init__(self):
        super().__init__()
        self.peer_port = free_port()

    def connect_tags(self, password):
        return f"""<bind address="127.0.0.1" port="{self.peer_port}" type="clients">
<connect name="peers" allow="*" port="{self.peer_port}" resolvehostnames="no" useident="no" threshold="1000000"
  commandrate="100000000" sendq="100000000" recvq="100000000" fakelag="off">
<connect name="main" allow="*" port="{self.port}" resolvehostnames="no" useident="no">"""

    def start(self):
        super().start()
        if not wait_listening(self.peer_port):
            self.stop()
            raise RuntimeError("inspircd did not listen on the peers' port")
        return self


def connect(c, zelto):
    zelto.command(CONNECT)
    c.require("connected", zelto.wait_view(CONNECTED, 40) is not None, zelto.views())


def join(c, zelto, channel):
    zelto.type_line(f"/join {channel}")
    c.require(f"{channel} opens", zelto.wait_view(f"* Now talking in {channel}", 30, visible_only=True) is not None,
              zelto.views())


def texts_from(peer, mark, sender, target, count, timeout=60):
    """The texts of the first count messages sender sent to target after mark."""
    deadline = time.time() + timeout
    texts = []
    index = mark
    while len(texts) < count and time.time() < deadline:
        line = peer.wait_for(rf"^:{sender}!\S+ PRIVMSG {target} :", deadline - time.time(), index)
        if line is None:
            break
        index = peer.lines.index(line, index) + 1
        texts.append(line.split(f"PRIVMSG {target} :", 1)[1])
    return texts


class StalledServer:
    """Takes the sign-on, welcomes, lets us join #stall, then never reads
    again: its receive buffer is small and fills, and the PINGs it keeps
    sending fill ours with their answers."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.stalled = threading.Event()
        self.done = threading.Event()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        client, _ = self.listener.accept()
        client.settimeout(30)
        received = b""
        while b"USER " not in received:
            received += client.recv(4096)
        client.sendall(b":irc.test 001 zelto :Welcome\r\n:zelto!u@h JOIN #stall\r\n")
        self.stalled.set()
        client.settimeout(0.5)
        pings = b"".join(f"PING :{n}\r\n".encode() for n in range(1000))
        while not self.done.is_set():
            try:
                client.send(pings)
            except socket.timeout:
                time.sleep(0.1)
            except OSError:
                break
        client.close()

    def close(self):
        self.done.set()
        self.listener.close()


def stalled_server(c, shots, family):
    server = StalledServer()
    zelto = Zelto(family=family, settings=local_presets(server.port))
    try:
        zelto.start()
        zelto.command(CONNECT)
        c.require("connected and joined", zelto.wait_view("* Now talking in #stall", 30, visible_only=True)
                  is not None, zelto.views())
        c.require("the server stops reading", server.stalled.wait(10))
        # Long enough for the answers to the PINGs to fill every buffer on the
        # way and for the socket to stay full for ten seconds.
        probe = zelto.drive("responsive", "15000")
        c.check("window answers within 100 ms throughout 15 s", probe.returncode == 0, probe.stdout)
        zelto.drive("input", "are you there?")
        zelto.drive("enter")
        time.sleep(1)
        c.check("a typed line is refused and stays in the input", zelto.input_text() == "are you there?",
                zelto.input_text())
        c.check("the refused line is not shown as sent", "are you there?" not in zelto.view(), zelto.view())
        if shots:
            zelto.screenshot(os.path.join(shots, f"stalled-{family}.png"))
        start = time.time()
        zelto.command(QUIT)
        exited = zelto.wait_exit(10)
        took = time.time() - start
        print(f"  Quit to the end of the process: {took:.2f} s (the command's own start under Wine included)")
        c.check("Quit ends the program within 2 s", exited is not None and took < 2.0, f"{took:.2f} s")
    finally:
        zelto.stop()
        server.close()


def version_flood(c, shots, family):
    with DefaultLimitsInspircd() as irc:
        zelto = Zelto(family=family, settings=local_presets(irc.port))
        try:
            zelto.start()
            connect(c, zelto)
            bob = Peer(irc.peer_port, "bob")
            bob.join("#chan")
            join(c, zelto, "#chan")
            mark = bob.mark()
            request = b"PRIVMSG zelto :\x01VERSION\x01\r\n"
            bob.sock.sendall(request * 500)
            c.check("bob's requests went through", bob.sync(30))
            shown = zelto.wait_view("version requests ignored", 30)
            c.check("the System tab says how many were ignored", shown is not None and "499 more" in shown,
                    zelto.views())
            answers = [line for line in bob.lines[mark:] if line and "NOTICE bob :\x01VERSION" in line]
            c.check("at most a few answers", 1 <= len(answers) <= 2, len(answers))
            time.sleep(2)
            mark = bob.mark()
            zelto.type_line("still here")
            c.check("a message typed afterwards reaches bob", bob.wait_for(r"PRIVMSG #chan :still here$", 20, mark)
                    is not None, bob.lines[mark:])
            c.check("zelto was never thrown off", CONNECTED in zelto.views()[0][1]
                    and zelto.views()[0][1].count("* Connecting to server...") == 1, zelto.views()[0][1])
            if shots:
                zelto.screenshot(os.path.join(shots, f"version-flood-{family}.png"))
            bob.close()
        finally:
            zelto.stop()


def paste_and_long_message(c, shots, family):
    with DefaultLimitsNgircd() as irc:
        bob = Peer(irc.port, "bob")
        bob.join("#chan")
        zelto = Zelto(family=family, settings=local_presets(irc.port))
        try:
            zelto.start()
            connect(c, zelto)
            join(c, zelto, "#chan")
            lines = [f"line {n:02d} of the paste" for n in range(1, 21)]
            mark = bob.mark()
            zelto.enter_all("\r\n".join(lines))  # 255 characters per Enter: the paste goes in two
            got = texts_from(bob, mark, "zelto", "#chan", 20)
            c.check("20 pasted lines reach bob, in order", got == lines, got)

            # No blank at the end of a piece: servers drop trailing blanks.
            long_text = ("".join(chr(ord("a") + n % 26) for n in range(26)) * 80)[:2000]
            mark = bob.mark()
            zelto.enter_all(long_text)
            got = texts_from(bob, mark, "zelto", "#chan", 20, timeout=40)
            c.check("2 000 characters reach bob whole and in order", "".join(got) == long_text,
                    [len(t) for t in got])
            system = zelto.views()[0][1]
            c.check("the server never dropped zelto", system.count("* Connecting to server...") == 1, system)
            if shots:
                zelto.screenshot(os.path.join(shots, f"paste-{family}.png"))
        finally:
            zelto.stop()
            bob.close()


def main():
    shots = shots_folder()
    checks = Checks("sending")
    checks.run("a server that stops reading", stalled_server, shots, "Smartphone")
    checks.run("500 VERSION requests through inspircd", version_flood, shots, "Smartphone")
    checks.run("a paste and a long message through ngircd", paste_and_long_message, shots, "PocketPC")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
