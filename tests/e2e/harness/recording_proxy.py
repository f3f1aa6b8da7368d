"""A recording proxy on 127.0.0.1: clients connect to its port and it forwards
each connection to the server's, keeping every byte of each direction. What it
keeps is what went over the wire between the client and the server."""
import socket
import threading

from .servers import free_port


class Recording:
    """One forwarded connection: the client's bytes and the server's."""

    def __init__(self):
        self.from_client = bytearray()
        self.from_server = bytearray()

    def client_lines(self):
        return bytes(self.from_client).decode("utf-8", "replace").split("\r\n")


class RecordingProxy:
    def __init__(self, target_port):
        self.target_port = target_port
        self.port = free_port()
        self.recordings = []
        self.listener = socket.create_server(("127.0.0.1", self.port))
        self.sockets = []
        self.lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.target_port))
            recording = Recording()
            with self.lock:
                self.recordings.append(recording)
                self.sockets += [client, server]
            threading.Thread(target=self._pump, args=(client, server, recording.from_client), daemon=True).start()
            threading.Thread(target=self._pump, args=(server, client, recording.from_server), daemon=True).start()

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
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def close(self):
        self.listener.close()
        with self.lock:
            for each in self.sockets:
                each.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
