#!/usr/bin/env python3
"""Flood benchmark: how fast clients swallow a flood of channel messages and a
long channel list coming through a real IRC server on 127.0.0.1.

Receivers, each in turn on the same server and the same flood:
  zelto    build/zelto.exe under Wine; done when the last line shows in its view
  irssi    Debian's irssi in tmux; done when the last line reaches its log
  weechat  Debian's weechat-headless; done when the last line reaches its log
  counter  a plain socket reader that only counts lines (the ceiling)

Prints lines per second from the first byte sent to the last line shown, and
for Zelto its private memory before and after each flood. Not a test: it never
passes or fails, it only prints figures.

Usage: bench/flood.py [--messages 100000] [--channels 50000] [--receivers zelto,irssi,weechat,counter]
Needs WINEPREFIX (a prefix from scripts/make-prefix.sh) and DISPLAY for Zelto;
scripts/flood-bench.sh sets both up.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness.peer import Peer  # noqa: E402
from harness.servers import Inspircd  # noqa: E402
from harness.zelto import Zelto  # noqa: E402

WINDOW = 400      # lines sent before each PING, so the server never throttles the sender
IN_FLIGHT = 2     # windows whose PONG is still awaited while the next one goes out


def flood(sender, target, count, token):
    """Sends count messages in windows, each closed by a PING; a new window goes
    out while at most IN_FLIGHT earlier ones await their PONG, so the sender
    never waits for a full round trip. Returns the time the first byte went out."""
    first_reply = sender.mark()
    started = time.time()
    sent = 0
    window = 0
    while sent < count:
        batch = min(WINDOW, count - sent)
        payload = b"".join(f"PRIVMSG {target} :flood line {sent + i} of {count}, some ordinary chat text\r\n".encode()
                           for i in range(batch))
        sender.sock.sendall(payload + f"PING :window{window}\r\n".encode())
        if window >= IN_FLIGHT and sender.wait_for(f"window{window - IN_FLIGHT}$", 120, first_reply) is None:
            raise RuntimeError("the server stopped answering the flood sender")
        sent += batch
        window += 1
    sender.say(target, token)
    return started


def make_channels(server, count):
    """A helper user creates count channels so that LIST has that many entries."""
    maker = Peer(server.port, "chanmaker")
    names = [f"#room{i}" for i in range(count)]
    for start in range(0, count, 30):
        maker.send("JOIN " + ",".join(names[start:start + 30]))
        if (start // 30) % 20 == 19:
            maker.sync(120)
    maker.sync(300)
    return maker


# ---------------------------------------------------------------- receivers
class Counter:
    name = "counter"

    def __init__(self, server, channel):
        self.sock = socket.create_connection(("127.0.0.1", server.port))
        self.sock.sendall(b"NICK counter\r\nUSER counter 0 * :counter\r\n")
        self.buffer = b""
        self.read_until(b" 001 ")
        self.sock.sendall(f"JOIN {channel}\r\n".encode())
        self.read_until(b" 366 ")

    def read_until(self, needle):
        lines = 0
        while True:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                return lines
            lines += chunk.count(b"\n")
            self.buffer = (self.buffer + chunk)[-4096:]
            if b"PING" in chunk:
                for line in chunk.split(b"\r\n"):
                    if line.startswith(b"PING"):
                        self.sock.sendall(b"PONG" + line[4:] + b"\r\n")
            if needle in self.buffer:
                self.buffer = b""
                return lines

    def wait_shown(self, token, timeout):
        self.read_until(token.encode())
        return time.time()

    def list_channels(self):
        self.sock.sendall(b"LIST\r\n")
        return time.time()

    def wait_list_end(self, timeout):
        self.read_until(b" 323 ")
        return time.time()

    def close(self):
        self.sock.close()


class LogWatcher:
    """Base for clients that log channel text to files: done when the token is logged."""
    def wait_file_text(self, folder, token, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for root, _, files in os.walk(folder):
                for name in files:
                    path = os.path.join(root, name)
                    try:
                        with open(path, "rb") as f:
                            f.seek(max(0, os.path.getsize(path) - 65536))
                            if token.encode() in f.read():
                                return time.time()
                    except OSError:
                        pass
            time.sleep(0.05)
        return None


class Irssi(LogWatcher):
    name = "irssi"

    def __init__(self, server, channel):
        self.home = tempfile.mkdtemp(prefix="bench-irssi-")
        self.logs = os.path.join(self.home, "logs")
        os.makedirs(self.logs)
        with open(os.path.join(self.home, "config"), "w") as f:
            f.write(f"""servers = ( {{ address = "127.0.0.1"; chatnet = "bench"; port = "{server.port}"; autoconnect = "yes"; }} );
chatnets = {{ bench = {{ type = "IRC"; }}; }};
channels = ( {{ name = "{channel}"; chatnet = "bench"; autojoin = "yes"; }} );
settings = {{
  core = {{ real_name = "irssi bench"; user_name = "irssibench"; nick = "irssibench"; }};
  "fe-common/core" = {{ autolog = "yes"; autolog_path = "{self.logs}/$tag/$0.log"; autolog_level = "all"; }};
}};
""")
        # The channel list goes to the status window, which autolog leaves out.
        with open(os.path.join(self.home, "startup"), "w") as f:
            f.write(f"/log open {self.logs}/everything.log ALL\n")
        self.session = f"bench-irssi-{os.getpid()}"
        subprocess.run(["tmux", "new-session", "-d", "-s", self.session, "-x", "120", "-y", "40",
                        f"irssi --home={self.home}"], check=True)
        self.watch_join = server

    def wait_shown(self, token, timeout):
        return self.wait_file_text(self.logs, token, timeout)

    def list_channels(self):
        subprocess.run(["tmux", "send-keys", "-t", self.session, "/list -yes", "Enter"])
        return time.time()

    def wait_list_end(self, timeout):
        # irssi prints the list to the status window; the end line is logged there too.
        return self.wait_file_text(self.logs, "End of channel list", timeout) or self.wait_file_text(
            self.logs, "End of LIST", 1)

    def close(self):
        subprocess.run(["tmux", "kill-session", "-t", self.session], stderr=subprocess.DEVNULL)
        time.sleep(1)  # irssi closes its logs on the way out; remove its folder after that
        shutil.rmtree(self.home, ignore_errors=True)


class Weechat(LogWatcher):
    name = "weechat"

    def __init__(self, server, channel):
        self.home = tempfile.mkdtemp(prefix="bench-weechat-")
        commands = ";".join([
            "/set logger.file.flush_delay 0",
            "/set logger.file.auto_log on",
            "/set logger.level.irc 9",
            "/set irc.server_default.anti_flood_prio_high 0",
            "/set irc.server_default.anti_flood_prio_low 0",
            f"/server add bench 127.0.0.1/{server.port}",
            "/set irc.server.bench.nicks weebench",
            f"/set irc.server.bench.autojoin {channel}",
            "/connect bench",
        ])
        self.process = subprocess.Popen(["weechat-headless", "--dir", self.home, "--run", commands],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL)
        self.fifo = None

    def wait_shown(self, token, timeout):
        return self.wait_file_text(self.home, token, timeout)

    def list_channels(self):
        fifo = self.find_fifo()
        with open(fifo, "w") as f:
            f.write("irc.server.bench */list\n")
        return time.time()

    def find_fifo(self, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for root, _, files in os.walk(self.home):
                for name in files:
                    if name.startswith("weechat_fifo"):
                        return os.path.join(root, name)
            time.sleep(0.1)
        raise RuntimeError("weechat fifo not found")

    def wait_list_end(self, timeout):
        return self.wait_file_text(self.home, "End of channel list", timeout) or self.wait_file_text(
            self.home, "End of LIST", 1)

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.home, ignore_errors=True)


class ZeltoReceiver:
    name = "zelto"

    def __init__(self, server, channel):
        self.zelto = Zelto(settings={"Server0": "127.0.0.1", "Port0": server.port, "aserv": 0})
        self.zelto.start()
        self.zelto.command(40020)
        if self.zelto.wait_view("* Connected to server", 30) is None:
            raise RuntimeError("Zelto did not connect")
        time.sleep(1)
        self.zelto.type_line(f"/join {channel}")
        if self.zelto.wait_view(f"Now talking in {channel}", 30) is None:
            raise RuntimeError("Zelto did not join")

    def memory(self):
        return self.zelto.private_kb()

    def wait_shown(self, token, timeout):
        ok = self.zelto.drive("wait-text", token, str(int(timeout * 1000))).returncode == 0
        return time.time() if ok else None

    def list_channels(self):
        self.zelto.type_line("/list")
        return time.time()

    def wait_list_end(self, timeout):
        return self.wait_shown("- End of channel list", timeout)

    def quit_during_flood(self):
        started = time.time()
        self.zelto.command(40002)
        code = self.zelto.wait_exit(30)
        return (time.time() - started) if code is not None else None

    def close(self):
        self.zelto.stop()


RECEIVERS = {"zelto": ZeltoReceiver, "irssi": Irssi, "weechat": Weechat, "counter": Counter}


def start_receiver(kind, server, channel, watcher):
    """Starts a receiver and waits until watcher, already in channel, sees it join."""
    before_join = watcher.mark()
    receiver = RECEIVERS[kind](server, channel)
    if watcher.wait_for(rf"^:(?!{watcher.nick}!)\S+ JOIN :?{channel}", 60, before_join) is None:
        receiver.close()
        print(f"  {kind}: did not join {channel}", flush=True)
        return None
    time.sleep(1)  # lets the client finish its own joining chatter (WHO, MODE)
    return receiver


def report(kind, what, count, started, done, before, receiver):
    if done is None:
        print(f"  {kind}: the last line was not shown within 600 s", flush=True)
        return
    seconds = done - started
    line = f"  {kind:8} {what} in {seconds:7.2f} s = {count / seconds:9.0f} lines/s"
    if before is not None:
        time.sleep(2)
        after = receiver.memory()
        line += f"   private memory {before} kB before, {after} kB after ({(after - before) * 100 / before:+.1f}%)"
    print(line, flush=True)


def memory(receiver):
    return receiver.memory() if hasattr(receiver, "memory") else None


def joined_peer(server, nick, channel):
    peer = Peer(server.port, nick)
    peer.join(channel)
    return peer


def measure_flood(server, kind, messages):
    channel = "#flood"
    sender = joined_peer(server, "flooder", channel)
    receiver = start_receiver(kind, server, channel, sender)
    try:
        if receiver:
            before = memory(receiver)
            token = f"END-OF-FLOOD-{time.time_ns()}"
            started = flood(sender, channel, messages, token)
            done = receiver.wait_shown(token, 600)
            report(kind, f"{messages} messages", messages, started, done, before, receiver)
    finally:
        if receiver:
            receiver.close()
        sender.close()


def measure_list(server, kind, channels):
    watcher = joined_peer(server, "listwatch", "#listers")
    receiver = start_receiver(kind, server, "#listers", watcher)
    try:
        if receiver:
            before = memory(receiver)
            started = receiver.list_channels()
            done = receiver.wait_list_end(600)
            report(kind, f"LIST of {channels} channels", channels, started, done, before, receiver)
    finally:
        if receiver:
            receiver.close()
        watcher.close()


def measure_quit_during_flood(server, messages):
    """Quit chosen a second into a flood must end the program promptly."""
    sender = joined_peer(server, "flooder", "#flood")
    receiver = start_receiver("zelto", server, "#flood", sender)
    if not receiver:
        sender.close()
        return

    def keep_flooding():
        try:
            flood(sender, "#flood", messages, "unused")
        except (OSError, RuntimeError):
            pass  # the sender is closed under it once the measurement is done

    threading.Thread(target=keep_flooding, daemon=True).start()
    try:
        time.sleep(1)
        seconds = receiver.quit_during_flood()
        print(f"  zelto    Quit during a flood ended the program in "
              f"{'%.2f s' % seconds if seconds is not None else 'more than 30 s'}", flush=True)
    finally:
        receiver.close()
        sender.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--messages", type=int, default=100000)
    parser.add_argument("--channels", type=int, default=50000)
    parser.add_argument("--receivers", default="counter,zelto,weechat,irssi")
    args = parser.parse_args()
    kinds = [k for k in args.receivers.split(",") if k]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # servers and clients are still cleaned up
    with Inspircd() as server:
        if args.messages:
            print(f"Flood of {args.messages} channel messages through inspircd on 127.0.0.1:", flush=True)
            for kind in kinds:
                measure_flood(server, kind, args.messages)
            if "zelto" in kinds:
                measure_quit_during_flood(server, args.messages)
        if args.channels:
            print(f"LIST reply of {args.channels} channels:", flush=True)
            maker = make_channels(server, args.channels)
            for kind in kinds:
                measure_list(server, kind, args.channels)
            maker.close()


if __name__ == "__main__":
    main()
