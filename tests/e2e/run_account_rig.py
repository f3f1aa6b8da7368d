#!/usr/bin/env python3
"""The account rig: inspircd and atheme-services linked on 127.0.0.1, an account
registered through NickServ, and proof that logins work against it, first with
a plainly scripted client, then with the protocol core's own sign-on steps
(build/native/sign_on_probe) for logins, a taken nick and a dead link.

Usage: run_account_rig.py [--probe PATH]
"""
import argparse
import base64
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.accounts import AccountNetwork  # noqa: E402
from harness.checks import Checks  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.servers import Ngircd  # noqa: E402

ACCOUNT, PASSWORD, WRONG = "alice", "right-pass-1", "wrong-pass-2"


def scripted_client(c, network):
    """SASL PLAIN written out by hand: the right password logs in, a wrong one does not."""
    right = Peer(network.port, "alice_phone", sasl=(ACCOUNT, PASSWORD))
    try:
        c.check("right password: 903", right.sasl_reply == "903", right.lines[:30])
        c.check("right password: 900 names the account",
                right.wait_for(rf" 900 \S+ \S+ {ACCOUNT} :", 1) is not None, right.lines[:30])
        c.check("right password: WHOIS 330 confirms the account", right.account() == ACCOUNT, right.lines[-12:])
    finally:
        right.close()
    wrong = Peer(network.port, "alice_wrong", sasl=(ACCOUNT, WRONG))
    try:
        c.check("wrong password: 904", wrong.sasl_reply == "904", wrong.lines[:30])
        c.check("wrong password: signed on all the same", wrong.welcome is not None)
        c.check("wrong password: no account in WHOIS", wrong.account() is None, wrong.lines[-12:])
    finally:
        wrong.close()


class ProbeRun:
    """The core's sign-on over a real socket; its transcript as lines."""

    def __init__(self, probe, port, nick, *options, timeout=60):
        self.process = subprocess.Popen([probe, str(port), nick, *options], stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.timeout = timeout
        self.lines = []

    def read_until(self, pattern, timeout=30):
        """Reads transcript lines until one matches; that line, or None."""
        regex = re.compile(pattern)
        deadline = time.time() + timeout
        while time.time() < deadline:
            line = self.process.stdout.readline()
            if not line:
                return None
            self.lines.append(line.rstrip("\n"))
            if regex.search(line):
                return line.rstrip("\n")
        return None

    def finish(self):
        try:
            out, _ = self.process.communicate(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, _ = self.process.communicate()
        self.lines += out.splitlines()
        return self.lines

    def text(self):
        return "\n".join(self.lines)


def probe_logins(c, network, probe):
    """The core's SASL steps against the real services: logged in, confirmed,
    the password only inside AUTHENTICATE; a wrong password: the failure line
    and the sign-on goes on."""
    run = ProbeRun(probe, network.port, "alicep", "--sasl", ACCOUNT, PASSWORD)
    lines = run.finish()
    c.check("core: CAP LS 302 is the first line sent", lines[:1] == ["> CAP LS 302"], lines[:3])
    c.check("core: 903, then CAP END", re.search(r" 903 [^\n]*\n> CAP END", run.text()) is not None, run.text())
    c.check("core: welcomed and no System line", any(" 001 alicep " in l for l in lines)
            and not any(l.startswith("! ") for l in lines), run.text())
    c.check("core: WHOIS 330 confirms the account",
            any(re.search(rf" 330 alicep alicep {ACCOUNT} ", l) for l in lines), run.text())
    secret = base64.b64encode(f"{ACCOUNT}\0{ACCOUNT}\0{PASSWORD}".encode()).decode()
    carriers = [l for l in lines if PASSWORD in l or secret in l]
    c.check("core: the password goes out only inside AUTHENTICATE",
            carriers == [f"> AUTHENTICATE {secret}"], carriers)

    run = ProbeRun(probe, network.port, "alicew", "--sasl", ACCOUNT, WRONG)
    lines = run.finish()
    c.check("core: wrong password gives the failure line",
            "! LoginFailed(SASL authentication failed)" in lines, run.text())
    c.check("core: after a failed login the sign-on goes on",
            any(" 001 alicew " in l for l in lines) and not any(" 330 " in l for l in lines), run.text())


def probe_taken_nick(c, network, probe):
    """A nick held by a second client: welcomed as the first alternative."""
    holder = Peer(network.port, "zelto")
    try:
        run = ProbeRun(probe, network.port, "zelto")
        lines = run.finish()
        c.check("core: taken nick tried with _",
                "! NickRefused(zelto,Nickname is already in use.,zelto_)" in lines, run.text())
        c.check("core: welcomed as zelto_", any(re.search(r" 001 zelto_ ", l) for l in lines), run.text())
    finally:
        holder.close()


def probe_no_login(c, probe):
    """A server whose capabilities hold no sasl (ngircd): said, and signed on."""
    if not Ngircd.available():
        c.check("ngircd installed", False)
        return
    with Ngircd() as server:
        run = ProbeRun(probe, server.port, "nologin", "--sasl", ACCOUNT, PASSWORD)
        lines = run.finish()
        c.check("core: no login offered is said", "! LoginUnavailable()" in lines, run.text())
        c.check("core: CAP END and the sign-on goes on", "> CAP END" in lines
                and any(" 001 nologin " in l for l in lines), run.text())


def probe_dead_link(c, network, probe):
    """The server frozen with SIGSTOP after the welcome: PING after the quiet
    time, the end after the answer time (shortened to 2 s and 1 s)."""
    run = ProbeRun(probe, network.port, "watcher", "--watch", "2000", "1000", "--stay", "30")
    try:
        c.require("core: signed on and asked WHOIS", run.read_until(r" 318 ", 30) is not None, run.text())
        # Lines that were still on their way count as life: wait for a quiet link first.
        run.read_until(r"^> PING :zelto-", 10)
        run.read_until(r"^<x .* PONG .*zelto-", 5)
        os.kill(network.ircd.process.pid, signal.SIGSTOP)
        stopped = time.time()
        try:
            ping = run.read_until(r"^> PING :zelto-", 10)
            lost = run.read_until(r"^! LinkLost\(\)", 10)
            took = time.time() - stopped
        finally:
            os.kill(network.ircd.process.pid, signal.SIGCONT)
        c.check("core: a frozen server gets a PING", ping is not None, run.text())
        c.check("core: and then counts as lost", lost is not None, run.text())
        # The bounds only tell a watch that waited for the answer from one that
        # never ended; the figure below is the measure.
        c.check("core: lost after the answer time, not before it", lost is not None and 1.0 <= took < 10.0,
                f"{took:.1f} s")
        print(f"  figure: link counted as lost {took:.2f} s after the server froze (2 s + 1 s)", flush=True)
        c.check("core: the answer to our own PING was kept from the System tab",
                not any(l.startswith("< ") and " PONG " in l for l in run.lines), run.text())
    finally:
        run.process.kill()
        run.finish()


def main():
    parser = argparse.ArgumentParser()
    build = os.environ.get("ZELTO_BUILD_DIR", "build")
    parser.add_argument("--probe", default=os.path.join(build, "native", "sign_on_probe"))
    args = parser.parse_args()
    c = Checks("account rig")
    if not AccountNetwork.available():
        c.check("inspircd and atheme-services installed", False)
        return c.finish()
    started = time.time()
    with AccountNetwork() as network:
        print(f"  figure: inspircd and atheme linked, sasl offered, after {time.time() - started:.1f} s", flush=True)
        c.check("account registered through NickServ", network.register(ACCOUNT, PASSWORD))
        c.run("scripted client", scripted_client, network)
        probe = args.probe
        if not os.access(probe, os.X_OK):
            c.check(f"sign_on_probe built at {probe}", False)
            return c.finish()
        c.run("core logins", probe_logins, network, probe)
        c.run("core taken nick", probe_taken_nick, network, probe)
        c.run("core no login", probe_no_login, probe)
        c.run("core dead link", probe_dead_link, network, probe)
    return c.finish()


if __name__ == "__main__":
    sys.exit(main())
