"""A TCP proxy on 127.0.0.1 that forwards every connection it accepts to a
server's port and keeps each byte that passed, each way: the wire capture of
the end-to-end runs, without capture privileges or tools."""
import socket
import threading

from .loopback import LoopbackListener


class ProxiedConnection:
    def __init__(self):
        self.upstream = bytearray()    # client to server
        self.downstream = bytearray()  # server to client
        self.lock = threading.Lock()
        self.pumps = []

    def finished(self, timeout=15):
        """Waits until both sides have closed; False when they did not in time."""
        for pump in self.pumps:
            pump.join(timeout)
        return not any(pump.is_alive() for pump in self.pumps)

    def sizes(self):
        with self.lock:
            return len(self.upstream), len(self.downstream)


class RecordingProxy:
    def __init__(self, target_port):
        self.target_port = target_port
        self.connections = []
        self.listener = LoopbackListener(self._forward)
        self.port = self.listener.port

    def _forward(self, client):
        try:
            server = socket.create_connection(("127.0.0.1", self.target_port), timeout=10)
            server.settimeout(None)
        except OSError:
            client.close()
            return
        connection = ProxiedConnection()
        for source, sink, record in ((client, server, connection.upstream), (server, client, connection.downstream)):
            pump = threading.Thread(target=self._pump, args=(source, sink, record, connection.lock), daemon=True)
            connection.pumps.append(pump)
        self.connections.append(connection)
        for pump in connection.pumps:
            pump.start()

    @staticmethod
    def _pump(source, sink, record, lock):
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b""
            if not data:
                break
            with lock:
                record += data
            try:
                sink.sendall(data)
            except OSError:
                break
        for sock, how in ((sink, socket.SHUT_WR), (source, socket.SHUT_RD)):
            try:
                sock.shutdown(how)
            except OSError:
                pass

    def close(self):
        self.listener.close()
