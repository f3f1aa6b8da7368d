#!/usr/bin/env python3
"""End-to-end run of TLS: the real zelto.exe under Wine against ngircd speaking
TLS on 127.0.0.1 with certificates the test makes, through a recording proxy
that keeps every byte on the wire. Zelto connects to "localhost", the name the
certificates are issued for.

Usage: run_tls_e2e.py [--shots DIR]
"""
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.checks import Checks, shots_folder  # noqa: E402
from harness.peer import Peer  # noqa: E402
from harness.recording_proxy import RecordingProxy  # noqa: E402
from harness.servers import Ngircd  # noqa: E402
from harness.tls import (ALERT, APPLICATION_DATA, SERVER_NAME, TestPki, plain_text_problems,  # noqa: E402
                         record_listing, tls_records, trust_root)
from harness.zelto import Zelto  # noqa: E402
from run_e2e import CONNECT, DISCONNECT, QUIT, connect, join, wait_count  # noqa: E402

NICK, PASSWORD = "quokka", "pw-Wombat-81"
BURST = 90  # within one chat document: 200 lines clear it
OURS, THEIRS = "numbat says hello over tls", "platypus answers in private"
QUESTION_TITLE = "Certificate"
NOT_ACCEPTED = "* Certificate not accepted; not connected"
ACCEPT, REFUSE = 6, 7  # the soft keys' commands, IDYES and IDNO
AFTER_RECONNECT_DELAY = 9  # the automatic attempt would have come after 6 s


def tls_presets(tls_port, plain_port, pin=None):
    """Preset 0 is the TLS server under its certificate's name; every other
    preset stays on the plain local server, so nothing can reach a public host."""
    values = {"aserv": 0, "Nick": NICK, "Server0": SERVER_NAME, "Port0": tls_port, "Tls0": 1, "pwd0": PASSWORD,
              "CodePage0": 65001}
    if pin:
        values["TlsPin0"] = pin
    for index in range(1, 5):
        values.update({f"Server{index}": "127.0.0.1", f"Port{index}": plain_port, f"CodePage{index}": 65001})
    return values


def readable(fingerprint):
    return ":".join(fingerprint[i:i + 2] for i in range(0, len(fingerprint), 2))


def chat(c, zelto, bob):
    """One message each way, through #chan and in private."""
    join(c, zelto, "#chan")
    mark = bob.mark()
    zelto.type_line(OURS)
    c.check("our message reaches bob", bob.wait_for(rf"^:{NICK}!\S+ PRIVMSG #chan :{OURS}$", 15, mark) is not None,
            bob.lines[mark:])
    bob.say(NICK, THEIRS)
    c.check("bob's private message shown", zelto.wait_view(THEIRS, 15) is not None, zelto.views())


def no_sign_on_sent(c, proxy):
    for number, wire in enumerate(proxy.recordings):
        types, _ = tls_records(bytes(wire.from_client))
        c.check(f"attempt {number + 1}: only handshake records from zelto, nothing of the sign-on",
                APPLICATION_DATA not in types and PASSWORD.encode() not in wire.from_client, types)


def trusted(c, pki, shots):
    """A certificate from the test CA, trusted in zelto's prefix alone: sign-on,
    chat both ways, Quit; the wire holds nothing readable after the handshake
    and the counters hold the bytes on it."""
    with Ngircd(tls=pki.trusted, password=PASSWORD) as irc, RecordingProxy(irc.tls_port) as proxy:
        bob = Peer(irc.port, "bob", password=PASSWORD)
        bob.join("#chan")
        zelto = Zelto(settings=tls_presets(proxy.port, irc.port))
        try:
            trust_root(zelto.env, pki.ca)
            zelto.start()
            connect(c, zelto, bob, nick=NICK)
            chat(c, zelto, bob)
            # Many records in one read, and records cut by TCP: every line shown, in order.
            for number in range(BURST):
                bob.say("#chan", f"burst line {number:04d}")
            c.require("bob still there", bob.sync())
            last = f"burst line {BURST - 1:04d}"
            channel = zelto.wait_view(last, 30)
            shown = re.findall(r"burst line (\d{4})", channel or "")
            c.check(f"a burst of {BURST} lines shown whole and in order",
                    shown == [f"{n:04d}" for n in range(BURST)], shown[-3:])
            _, server_bytes_before_quit = proxy.sizes()
            shoot(zelto, shots, "connected")
            zelto.command(QUIT)
            c.check("Quit ends the program", zelto.wait_exit(30) is not None)
            wire = proxy.recordings[0]
            c.require("the connection closed", wire.finished())
            for name, data in (("zelto's side", wire.from_client), ("the server's side", wire.from_server)):
                problems = plain_text_problems(bytes(data))
                c.check(f"{name}: TLS records only, encrypted after the handshake", not problems, problems)
                found = [text for text in (NICK, PASSWORD, OURS, THEIRS, "PRIVMSG", "NICK ", "PASS ", "QUIT")
                         if text.encode() in data]
                c.check(f"{name}: no nick, password, message or command in the clear", not found, found)
            keep_capture(wire, shots)
            types, _ = tls_records(bytes(wire.from_client))
            c.check("zelto's last record is its close_notify after the QUIT", types[-1:] == [ALERT], types[-4:])
            values = zelto.reg_values()
            sent, received = (int(values.get(name, ("", "-1"))[1], 0) for name in ("send", "recv"))
            c.check("sent total: every byte zelto put on the wire, once", sent == len(wire.from_client),
                    f"{sent} counted, {len(wire.from_client)} on the wire")
            c.check("received total: the bytes on the wire it read, once",
                    server_bytes_before_quit <= received <= len(wire.from_server),
                    f"{received} counted, {server_bytes_before_quit} to {len(wire.from_server)} on the wire")
            bob.close()
        finally:
            zelto.stop()


def answer_question(c, zelto, answer, shots, what):
    """The question whether to accept the refused certificate, answered."""
    c.require("the user is asked whether to accept it", zelto.wait_dialog(QUESTION_TITLE, 30))
    shoot(zelto, shots, what)
    c.require("the answer is taken", zelto.drive("dialog-cmd", str(answer)).returncode == 0)


def other_name(c, pki, shots):
    """A certificate from the trusted CA for another host name: refused, with
    the reason and the fingerprint, before anything of the sign-on went out;
    the user is asked, refuses, and no attempt follows by itself. On Pocket
    PC, where the question has the title bar's OK too."""
    with Ngircd(tls=pki.other_name, password=PASSWORD) as irc, RecordingProxy(irc.tls_port) as proxy:
        zelto = Zelto(family="PocketPC", settings=tls_presets(proxy.port, irc.port))
        try:
            trust_root(zelto.env, pki.ca)
            zelto.start()
            zelto.command(CONNECT)
            refused = f"* Certificate of {SERVER_NAME} refused: it was issued for another host name"
            c.require("refused with the reason", zelto.wait_view(refused, 30) is not None, zelto.views())
            system = zelto.views()[0][1]
            c.check("its fingerprint shown", f"* Its SHA-256 fingerprint: {readable(pki.other_name.fingerprint())}"
                    in system, system)
            c.check("how to accept it", "Choose Accept when asked to accept it: its fingerprint becomes the pin of this server's preset" in system, system)
            c.check("not connected", "* Connected to server" not in system, system)
            answer_question(c, zelto, REFUSE, shots, "question-PocketPC")
            c.check("the refusal stands", zelto.wait_view(NOT_ACCEPTED, 15) is not None, zelto.views())
            shoot(zelto, shots, "other-name")
            time.sleep(AFTER_RECONNECT_DELAY)
            c.check("no attempt follows by itself", zelto.views()[0][1].count(refused) == 1 and
                    len(proxy.recordings) == 1, zelto.views())
            c.check("no pin stored", zelto.reg_values().get("TlsPin0", ("", ""))[1] == "", zelto.reg_values())
            no_sign_on_sent(c, proxy)
        finally:
            zelto.stop()


def self_signed(c, pki, shots):
    """A self-signed certificate: refused with its fingerprint; the user
    accepts it when asked, its fingerprint becomes the preset's pin, and the
    chat runs over it, this time and after a restart."""
    with Ngircd(tls=pki.self_signed, password=PASSWORD) as irc, RecordingProxy(irc.tls_port) as proxy:
        zelto = Zelto(settings=tls_presets(proxy.port, irc.port))
        try:
            zelto.start()
            bob = Peer(irc.port, "bob", password=PASSWORD)
            bob.join("#chan")
            zelto.command(CONNECT)
            refused = f"* Certificate of {SERVER_NAME} refused: it was not issued by an authority this device trusts"
            c.require("refused with the reason", zelto.wait_view(refused, 30) is not None, zelto.views())
            shown = re.search(r"\* Its SHA-256 fingerprint: ([0-9A-F:]+)", zelto.views()[0][1])
            c.require("its fingerprint shown", shown is not None, zelto.views()[0][1])
            c.check("the fingerprint is the certificate's",
                    shown.group(1).replace(":", "") == pki.self_signed.fingerprint(), shown.group(1))
            no_sign_on_sent(c, proxy)

            answer_question(c, zelto, ACCEPT, shots, "question-Smartphone")
            stored = zelto.reg_values()
            c.check("the fingerprint is the preset's pin and the active one",
                    all(stored.get(name, ("", ""))[1] == pki.self_signed.fingerprint() for name in ("TlsPin0", "TlsPin")),
                    {name: stored.get(name) for name in ("TlsPin0", "TlsPin")})
            c.require("connected at once", zelto.wait_view("* Connected to server", 30) is not None, zelto.views())
            chat(c, zelto, bob)
            zelto.command(QUIT)
            c.require("Quit ends the program", zelto.wait_exit(30) is not None)

            zelto.start()
            connect(c, zelto, bob, nick=NICK)
            c.check("no question after a restart", not zelto.wait_dialog(QUESTION_TITLE, 2))
            bob.close()
        finally:
            zelto.stop()


def keep_capture(wire, shots):
    """The recorded session, record by record, for a reader."""
    if not shots:
        return
    with open(os.path.join(shots, "tls-wire.txt"), "w") as f:
        for name, data in (("zelto to server", wire.from_client), ("server to zelto", wire.from_server)):
            problems = plain_text_problems(bytes(data))
            f.write(f"{name}: {len(data)} bytes, {'TLS records only' if not problems else problems}\n")
            f.write("".join(f"  {line}\n" for line in record_listing(bytes(data))))


def shoot(zelto, shots, what):
    if shots:
        time.sleep(0.5)  # lets the window paint what it just got
        zelto.screenshot(os.path.join(shots, f"tls-{what}.png"))


def main():
    if not Ngircd.available():
        print("ngircd is not installed (scripts/deps.sh installs it)")
        return 1
    shots = shots_folder()
    pki = TestPki()
    checks = Checks("end to end (TLS)")
    checks.run("trusted certificate", trusted, pki, shots)
    checks.run("certificate for another host name", other_name, pki, shots)
    checks.run("self-signed certificate, accepted when asked", self_signed, pki, shots)
    shutil.rmtree(pki.dir, ignore_errors=True)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
