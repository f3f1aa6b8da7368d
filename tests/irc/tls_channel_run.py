#!/usr/bin/env python3
"""Makes the test certificates, trusts the test CA in this Wine prefix only,
starts ngircd with TLS once per server certificate and a scripted TLS server,
runs tls_channel_session.exe against them, then forgets the CA again.
Arguments go to the session (doctest options)."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.servers import Ngircd  # noqa: E402
from harness.tls import TestPki, trust_root  # noqa: E402
from harness.tls_peer import ScriptedTlsServer  # noqa: E402
from harness.zelto import BUILD, ENV_WINE  # noqa: E402

SESSION_TIMEOUT = 300  # a channel that hangs fails the test instead of holding it


def records_script(c):
    """Records cut every way, then the client's lines counted, the bytes on
    the wire reported, and the client's close_notify expected."""
    finished = c.handshake()
    c.send_raw(finished + c.records(b":peer NOTICE * :first\r\n:peer NOTICE * :second\r\n"))
    c.send_raw(c.records(b":peer NOTICE * :split ", b"across records\r\n"))
    lines = b"".join(b":peer NOTICE * :line %05d %s\r\n" % (i, b"x" * 40) for i in range(250))
    big = c.records(lines)
    c.send_raw(big[:3], pause=0.05)  # a record header cut in two
    c.send_raw(big[3:], piece=997, pause=0.002)
    ping = c.records(b"PING :scripted\r\n")
    c.send_raw(ping[:10])
    if c.read_line() != "HALF":
        raise AssertionError("the client did not speak while a record was half there")
    c.send_raw(ping[10:])
    if c.read_line() != "PONG :scripted":
        raise AssertionError("no PONG")
    count, size = 0, 0
    while (line := c.read_line()) != "COUNT":
        if line is None:
            raise AssertionError("the stream ended before COUNT")
        count, size = count + 1, size + len(line) + 2
    if b"PRIVMSG" in c.wire_in or b"PONG" in c.wire_in or b"HALF" in c.wire_in:
        raise AssertionError("plain text on the wire")
    c.send_raw(c.records(b":peer COUNTED %d %d\r\n" % (count, size)))
    if c.read_line() != "STATS":
        raise AssertionError("no STATS")
    c.send_raw(c.records(b":peer STATS %d %d\r\n" % (len(c.wire_in), c.wire_sent)))
    if c.read_line() is not None or not c.peer_closed:
        raise AssertionError("the client's close_notify did not come")
    c.send_raw(c.close_notify())


def close_notify_script(c):
    """The last line and close_notify in one write; the connection stays open
    until the client answers with its own close_notify (or 30 s pass)."""
    finished = c.handshake()
    c.send_raw(finished + c.records(b":peer NOTICE * :last words\r\n") + c.close_notify())
    while c.read_line() is not None:
        pass


def truncated_script(c):
    """A whole line, half a line, the start of the next record, and the TCP
    connection closed without close_notify."""
    finished = c.handshake()
    first = c.records(b":peer NOTICE * :whole line\r\n:peer NOTICE * :half a li")
    c.send_raw(finished + first + c.records(b"ne\r\n")[:7])


def main():
    pki = TestPki()
    env = dict(os.environ, **ENV_WINE)
    servers = {
        "TRUSTED": Ngircd(tls=pki.trusted, auth_ping=True),
        "OTHER_NAME": Ngircd(tls=pki.other_name),
        "SELF_SIGNED": Ngircd(tls=pki.self_signed),
        "EXPIRED": Ngircd(tls=pki.expired),
        "UNKNOWN_ISSUER": Ngircd(tls=pki.unknown_issuer),
    }
    scripted = {
        "RECORDS": ScriptedTlsServer(pki.trusted, records_script),
        "CLOSE_NOTIFY": ScriptedTlsServer(pki.trusted, close_notify_script),
        "TRUNCATED": ScriptedTlsServer(pki.trusted, truncated_script),
    }
    trust_root(env, pki.ca)
    try:
        for name, server in servers.items():
            server.start()
            env[f"ZELTO_TLS_{name}_PORT"] = str(server.tls_port)
            env[f"ZELTO_TLS_{name}_FINGERPRINT"] = server.tls.fingerprint()
        for name, server in scripted.items():
            env[f"ZELTO_TLS_{name}_PORT"] = str(server.port)
        session = [os.path.join(BUILD, "tests", "tls_channel_session.exe")] + sys.argv[1:]
        try:
            status = subprocess.run(["wine", *session], env=env, timeout=SESSION_TIMEOUT).returncode
        except subprocess.TimeoutExpired:
            print(f"tls_channel_session did not end within {SESSION_TIMEOUT} s")
            status = 1
        for server in scripted.values():
            server.stop()
        failures = [failure for server in scripted.values() for failure in server.failures]
        for failure in failures:
            print(f"scripted server: {failure}")
        return 1 if status or failures else 0
    finally:
        trust_root(env, pki.ca, remove=True)
        for server in scripted.values():
            server.stop()
        for server in servers.values():
            server.cleanup()
        shutil.rmtree(pki.dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
