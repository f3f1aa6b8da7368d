"""A TLS 1.2 server on 127.0.0.1 whose every byte on the wire is scripted:
which records it writes, how the TCP writes cut them, when it closes. It uses
Python's ssl (OpenSSL) through memory buffers, so a test decides where record
and segment boundaries fall, which a real IRC server never lets it do."""
import socket
import ssl
import threading
import time

from .loopback import LoopbackListener

READ_TIMEOUT = 30


class TlsPeerConnection:
    """One accepted connection. Counts the bytes on the wire both ways."""

    def __init__(self, sock, context):
        self.sock = sock
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        # A client that stops talking ends the script (and so the connection)
        # instead of holding the test.
        self.sock.settimeout(READ_TIMEOUT)
        self.incoming = ssl.MemoryBIO()
        self.outgoing = ssl.MemoryBIO()
        self.tls = context.wrap_bio(self.incoming, self.outgoing, server_side=True)
        self.wire_in = bytearray()  # every byte the client sent, as on the wire
        self.wire_sent = 0
        self.pending = b""
        self.peer_closed = False  # the client's close_notify came

    def _pull(self):
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("the client closed the connection")
        self.wire_in += data
        self.incoming.write(data)

    def send_raw(self, data, piece=None, pause=0.0):
        """Writes bytes to the socket, in pieces of `piece` bytes with a pause
        after each when asked."""
        piece = piece or len(data) or 1
        for start in range(0, len(data), piece):
            self.sock.sendall(data[start:start + piece])
            self.wire_sent += len(data[start:start + piece])
            if pause:
                time.sleep(pause)

    def handshake(self):
        """Runs the server handshake; returns the bytes of the server's last
        flight without sending them, so a test can send them together with
        what follows."""
        while True:
            try:
                self.tls.do_handshake()
                return self.outgoing.read()
            except ssl.SSLWantReadError:
                flight = self.outgoing.read()
                if flight:
                    self.send_raw(flight)
                self._pull()

    def records(self, *payloads):
        """The wire bytes of one record per payload (each at most 16384 bytes)."""
        wire = b""
        for payload in payloads:
            self.tls.write(payload)
            wire += self.outgoing.read()
        return wire

    def close_notify(self):
        """The wire bytes of our close_notify."""
        try:
            self.tls.unwrap()
        except ssl.SSLWantReadError:
            pass
        return self.outgoing.read()

    def read_line(self):
        """The next line from the client, without CR LF; None once the client
        has sent close_notify or closed the connection."""
        while b"\n" not in self.pending:
            try:
                data = self.tls.read(65536)
            except ssl.SSLZeroReturnError:
                data = b""
            except ssl.SSLWantReadError:
                data = None
            if data == b"":  # close_notify
                self.peer_closed = True
                return None
            if data:
                self.pending += data
                continue
            try:
                self._pull()
            except (ConnectionError, OSError):
                return None
        line, self.pending = self.pending.split(b"\n", 1)
        return line.rstrip(b"\r").decode("utf-8", "replace")

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class ScriptedTlsServer:
    """Listens on a free port of 127.0.0.1; each accepted connection runs
    script(connection) in a thread of its own. Failures of a script are kept in
    `failures` for the test to report."""

    def __init__(self, certificate, script):
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.minimum_version = ssl.TLSVersion.TLSv1_2
        self.context.load_cert_chain(certificate.cert, certificate.key)
        self.script = script
        self.failures = []
        self.threads = []
        self.listener = LoopbackListener(self._start)
        self.port = self.listener.port

    def _start(self, sock):
        thread = threading.Thread(target=self._run, args=(TlsPeerConnection(sock, self.context),), daemon=True)
        self.threads.append(thread)
        thread.start()

    def _run(self, connection):
        try:
            self.script(connection)
        except Exception as error:  # reported by the test, not lost in a thread
            self.failures.append(f"{self.script.__name__}: {error!r}")
        finally:
            connection.close()

    def stop(self, timeout=10):
        """Stops listening and gives running scripts time to finish."""
        self.listener.close()
        for thread in list(self.threads):
            thread.join(timeout)
