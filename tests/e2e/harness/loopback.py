"""A listening socket on a free port of 127.0.0.1 for the test's own servers."""
import socket
import threading


class LoopbackListener:
    """Hands every connection it accepts to accepted(sock), called on its one
    accepting thread, until close."""

    def __init__(self, accepted):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._accept, args=(accepted,), daemon=True).start()

    def _accept(self, accepted):
        while True:
            try:
                sock, _ = self.listener.accept()
            except OSError:
                return
            accepted(sock)

    def close(self):
        self.listener.close()
