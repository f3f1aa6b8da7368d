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
                         tls_records, trust_root)
from harness.zelto import Zelto  # noqa: E402
from run_e2e import CONNECT, DISCONNECT, QUIT, connect, join, wait_count  # noqa: E402

NICK, PASSWORD = "quokka", "pw-Wombat-81"
BURST = 90  # within one chat document: 200 lines clear it
OURS, THEIRS = "numbat says hello over tls", "platypus answers in private"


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


def other_name(c, pki, shots):
    """A certificate from the trusted CA for another host name: refused, with
    the reason and the fingerprint, before anything of the sign-on went out;
    the next automatic attempt is refused alike."""
    with Ngircd(tls=pki.other_name, password=PASSWORD) as irc, RecordingProxy(irc.tls_port) as proxy:
        zelto = Zelto(settings=tls_presets(proxy.port, irc.port))
        try:
            trust_root(zelto.env, pki.ca)
            zelto.start()
            zelto.command(CONNECT)
            refused = f"* Certificate of {SERVER_NAME} refused: it was issued for another host name"
            c.require("refused with the reason", zelto.wait_view(refused, 30) is not None, zelto.views())
            system = zelto.views()[0][1]
            c.check("its fingerprint shown", f"* Its SHA-256 fingerprint: {readable(pki.other_name.fingerprint())}"
                    in system, system)
            c.check("how to accept it", "store its fingerprint as the pin of this server's preset" in system, system)
            c.check("not connected", "* Connected to server" not in system, system)
            shoot(zelto, shots, "other-name")
            c.check("the automatic attempt after the delay is refused alike", wait_count(zelto, refused, 2, 30),
                    zelto.views())
            zelto.command(DISCONNECT)
            no_sign_on_sent(c, proxy)
        finally:
            zelto.stop()


def self_signed(c, pki, shots):
    """A self-signed certificate: refused with its fingerprint; once the
    fingerprint shown is stored as the preset's pin, accepted, and the chat
    runs over it."""
    with Ngircd(tls=pki.self_signed, password=PASSWORD) as irc, RecordingProxy(irc.tls_port) as proxy:
        zelto = Zelto(settings=tls_presets(proxy.port, irc.port))
        try:
            zelto.start()
            zelto.command(CONNECT)
            refused = f"* Certificate of {SERVER_NAME} refused: it was not issued by an authority this device trusts"
            c.require("refused with the reason", zelto.wait_view(refused, 30) is not None, zelto.views())
            zelto.command(DISCONNECT)
            shown = re.search(r"\* Its SHA-256 fingerprint: ([0-9A-F:]+)", zelto.views()[0][1])
            c.require("its fingerprint shown", shown is not None, zelto.views()[0][1])
            pin = shown.group(1)
            c.check("the fingerprint is the certificate's", pin.replace(":", "") == pki.self_signed.fingerprint(),
                    pin)
            no_sign_on_sent(c, proxy)

            # The user stores the fingerprint shown as the preset's pin.
            zelto.drive("close")
            c.require("closed for the change", zelto.wait_exit(30) is not None)
            zelto.import_registry(f'[HKEY_CURRENT_USER\\Software\\Zelto]\n"TlsPin0"="{pin.lower()}"\n')
            zelto.start()
            bob = Peer(irc.port, "bob", password=PASSWORD)
            bob.join("#chan")
            connect(c, zelto, bob, nick=NICK)
            chat(c, zelto, bob)
            bob.close()
        finally:
            zelto.stop()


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
    checks.run("self-signed certificate, then pinned", self_signed, pki, shots)
    shutil.rmtree(pki.dir, ignore_errors=True)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
