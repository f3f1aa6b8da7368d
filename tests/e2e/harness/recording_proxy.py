"""A recording proxy on 127.0.0.1: clients connect to its port and it forwards
each connection to the server's, keeping every byte of each direction. What it
keeps is what went over the wire between the client and the server."""
import socket
import threading

from .loopback import LoopbackListener


class Recording:
    """One forwarded connection: the client's bytes and the server's."""

    def __init__(self):
        self.from_client = bytearray()
        self.from_server = bytearray()
        self.pumps = []

    def client_lines(self):
        return bytes(self.from_client).decode("utf-8", "replace").split("\r\n")

    def finished(self, timeout=15):
        """Waits until the connection has ended and every byte of it is kept;
        False when it did not end in time."""
        for pump in self.pumps:
            pump.join(timeout)
        return not any(pump.is_alive() for pump in self.pumps)


class RecordingProxy:
    def __init__(self, target_port):
        self.target_port = target_port
        self.recordings = []
        self.sockets = []
        self.lock = threading.Lock()
        self.listener = LoopbackListener(self._forward)
        self.port = self.listener.port

    def _forward(self, client):
        server = socket.create_connection(("127.0.0.1", self.target_port))
        recording = Recording()
        recording.pumps = [
            threading.Thread(target=self._pump, args=(source, sink, record), daemon=True)
            for source, sink, record in ((client, server, recording.from_client),
                                         (server, client, recording.from_server))]
        with self.lock:
            self.recordings.append(recording)
            self.sockets += [client, server]
        for pump in recording.pumps:
            pump.start()

    def _pump(self, source, sink, record):
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b""
            if not data:
                break
            with self.lock:
                record.extend(data)
            try:
                sink.sendall(data)
            except OSError:
                break
        # Only this direction has ended: what the other side still sends (a
        # client's close_notify after the server's goodbye) is kept and passed on.
        for end, direction in ((sink, socket.SHUT_WR), (source, socket.SHUT_RD)):
            try:
                end.shutdown(direction)
            except OSError:
                pass

    def sizes(self, index=0):
        """Bytes kept so far of connection `index`: the client's and the server's."""
        with self.lock:
            recording = self.recordings[index]
            return len(recording.from_client), len(recording.from_server)

    def close(self):
        self.listener.close()
        with self.lock:
            for each in self.sockets:
                each.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
