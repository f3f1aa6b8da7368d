"""A scripted IRC user of our own over a plain socket: the other side of every
end-to-end conversation. Answers PING by itself and keeps every line it got."""
import base64
import re
import socket
import threading
import time


class Peer:
    """sasl=(account, password) logs in with SASL PLAIN while signing on; the
    server's last SASL reply ("903", "904", ...) is then in sasl_reply, None
    when the server offered no sasl."""

    def __init__(self, port, nick, encoding="utf-8", password=None, host="127.0.0.1", sasl=None):
        self.nick = nick
        self.encoding = encoding
        self.lines = []
        self.cond = threading.Condition()
        self.sasl_reply = None
        self.sock = socket.create_connection((host, port), timeout=10)
        self.sock.settimeout(None)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        if sasl:
            self.send("CAP LS 302")
        if password:
            self.send(f"PASS {password}")
        self.send(f"NICK {nick}")
        self.send(f"USER {nick} 0 * :{nick} the peer")
        if sasl:
            self.sasl_reply = self._sasl_plain(*sasl)
        self.welcome = self.wait_for(r"^:\S+ 001 ", 20)

    def _sasl_plain(self, account, password):
        """The exchange written out plainly, independent of the client's own."""
        listing = self.wait_for(r"^:\S+ CAP \S+ LS :", 15)
        with self.cond:
            received = list(self.lines)
        offered = any(cap == "sasl" or cap.startswith("sasl=")
                      for line in received if line and re.search(r" CAP \S+ LS ", line)
                      for cap in line.split(" :", 1)[1].split())
        if not listing or not offered:
            self.send("CAP END")
            return None
        self.send("CAP REQ :sasl")
        if not self.wait_for(r" CAP \S+ ACK :sasl", 15):
            self.send("CAP END")
            return None
        self.send("AUTHENTICATE PLAIN")
        self.wait_for(r"^(:\S+ )?AUTHENTICATE :?\+", 15)
        encoded = base64.b64encode(f"{account}\0{account}\0{password}".encode(self.encoding)).decode()
        pieces = [encoded[i:i + 400] for i in range(0, len(encoded), 400)]
        if len(encoded) % 400 == 0:
            pieces.append("+")
        for piece in pieces:
            self.send(f"AUTHENTICATE {piece}")
        reply = self.wait_for(r"^:\S+ 90[2-8] ", 15)
        self.send("CAP END")
        return reply.split()[1] if reply else None

    def account(self, nick=None, timeout=15):
        """The account the server says nick (default: this peer) is logged in as, or None."""
        nick = nick or self.nick
        start = self.mark()
        self.send(f"WHOIS {nick}")
        end = self.wait_for(rf" 318 \S+ {re.escape(nick)} ", timeout, start)
        with self.cond:
            answer = self.lines[start:]
        for line in answer:
            match = line and re.match(rf"^:\S+ 330 \S+ {re.escape(nick)} (\S+) ", line)
            if match:
                return match.group(1)
        return None if end else "no WHOIS answer"

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                with self.cond:
                    self.lines.append(None)
                    self.cond.notify_all()
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            for raw in complete:
                line = raw.rstrip(b"\r").decode(self.encoding, "replace")
                if line.startswith("PING"):
                    self.send("PONG" + line[4:])
                with self.cond:
                    self.lines.append(line)
                    self.cond.notify_all()

    def send(self, line):
        self.sock.sendall(line.encode(self.encoding) + b"\r\n")

    def join(self, channel, timeout=15):
        """Joins channel and waits for the end of its names list; None when it did not come."""
        start = self.mark()
        self.send(f"JOIN {channel}")
        return self.wait_for(r" 366 ", timeout, start)

    def say(self, target, text):
        self.send(f"PRIVMSG {target} :{text}")

    def wait_for(self, pattern, timeout=15, start=0):
        """Returns the first line from index start on matching pattern, or None."""
        regex = re.compile(pattern)
        deadline = time.time() + timeout
        with self.cond:
            index = start
            while True:
                while index < len(self.lines):
                    line = self.lines[index]
                    index += 1
                    if line is not None and regex.search(line):
                        return line
                remaining = deadline - time.time()
                if remaining <= 0:
                    return None
                self.cond.wait(remaining)

    def mark(self):
        with self.cond:
            return len(self.lines)

    def sync(self, timeout=15):
        """Round trip through the server: everything sent before has been handled."""
        token = f"sync{time.time_ns()}"
        start = self.mark()
        self.send(f"PING :{token}")
        return self.wait_for(token, timeout, start) is not None

    def close(self, message="bye"):
        try:
            self.send(f"QUIT :{message}")
        except OSError:
            pass
        try:
            self.sock.close()
        except OSError:
            pass
