#!/usr/bin/env python3
"""Flood benchmark: how fast clients swallow a flood of channel messages and a
long channel list coming through a real IRC server on 127.0.0.1, and what CPU
time each line costs them.

Receivers, each in turn on the same server and the same flood (bench/clients.py):
zelto, irssi, weechat and counter (a socket reader that only counts, the ceiling).

Every receiver is measured the same way: a flood ends with a CTCP VERSION to
the receiver, and it is done when its answer comes back; a client answers only
once it has handled every line before it. The channel list ends the same way:
half a second after the receiver sent LIST (the server has queued the whole
reply by then) the watcher sends the CTCP VERSION, queued behind the reply; a
receiver that swallows the list faster than that shows half a second. Each
receiver's own answer delay, measured on the quiet channel before, is taken
off its times (irssi answers through a small script of its own, loaded with its
perl interpreter: its built-in answer waits for a one-second timer).

Prints, for each run: lines per second from the first byte sent to the answer,
CPU time per line of the receiver's whole group of processes (schedstat), its
private dirty memory before and after (Wine's helpers apart) and the machine's
load; then the median of the runs. One more run pins every receiver, with the
processes that draw it, to one CPU (a handheld has one core). Not a test: it
never passes or fails, it only prints figures.

Usage: bench/flood.py [--messages 100000] [--channels 50000] [--runs 3] [--pinned-runs 1]
                      [--receivers zelto,irssi,weechat,counter] [--cpu N]
Needs WINEPREFIX (a prefix from scripts/make-prefix.sh), DISPLAY and
ZELTO_XVFB_PID for Zelto; scripts/flood-bench.sh sets them up.
"""
import argparse
import os
import signal
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness.peer import Peer  # noqa: E402
from harness.servers import Inspircd  # noqa: E402

import clients  # noqa: E402
import process_group  # noqa: E402

WINDOW = 400      # lines sent before each PING, so the server never throttles the sender
IN_FLIGHT = 2     # windows whose PONG is still awaited while the next one goes out
ANSWER_SECONDS = 600
LIST_CTCP_AFTER = 0.5  # seconds from LIST to the CTCP that closes it
VERSION_INTERVAL = 10.5  # Zelto answers one VERSION request in 10 s at most


def flood(sender, target, count):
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
    return started


def ask_version(peer, nick, timeout=ANSWER_SECONDS):
    """Sends a CTCP VERSION to nick and waits for the answer; the time it came, or None."""
    mark = peer.mark()
    peer.say(nick, "\x01VERSION\x01")
    line = peer.wait_for(rf"^:{nick}!\S+ NOTICE {peer.nick} :\x01VERSION", timeout, mark)
    return time.time() if line else None


def answer_delay(peer, nick):
    """How long the receiver takes to answer a CTCP VERSION with nothing else
    to do. Zelto answers one request per VERSION_INTERVAL at most (no remote
    user may provoke more), so this returns once the next one would be
    answered again."""
    asked = time.time()
    answered = ask_version(peer, nick, 30)
    if answered is None:
        raise RuntimeError(f"{nick} does not answer a CTCP VERSION")
    time.sleep(max(0.0, answered + VERSION_INTERVAL - time.time()))
    return answered - asked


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


def start_receiver(kind, server, channel, watcher, cpu):
    """Starts a receiver and waits until watcher, already in channel, sees it join."""
    before_join = watcher.mark()
    try:
        receiver = clients.CLIENTS[kind](server.port, channel, cpu)
    except RuntimeError as error:
        print(f"  {kind}: did not start ({error})", flush=True)
        return None
    if watcher.wait_for(rf"^:{receiver.nick}!\S+ JOIN :?{channel}", 60, before_join) is None:
        receiver.close()
        print(f"  {kind}: did not join {channel}", flush=True)
        return None
    time.sleep(1)  # lets the client finish its own joining chatter (WHO, MODE)
    return receiver


class Result:
    def __init__(self, kind, count, seconds, delay, cpu, memory_before, memory_after, load):
        self.kind, self.count, self.seconds, self.delay, self.cpu = kind, count, seconds, delay, cpu
        self.memory_before, self.memory_after, self.load = memory_before, memory_after, load

    @property
    def rate(self):
        return self.count / self.seconds

    def cpu_us_per_line(self, roles=None):
        return process_group.total(self.cpu, roles).cpu_ns / 1000 / self.count


def memory_text(before, after):
    """Private dirty kB of each part of the client, before and after."""
    return "private dirty " + ", ".join(f"{role} {before.get(role, 0)} -> {kb} kB" for role, kb in after.items())


def print_result(receiver, result):
    if result.seconds is None:
        print(f"  {result.kind}: no answer within {ANSWER_SECONDS} s   ({result.load})", flush=True)
        return
    own = receiver.main_roles
    parts = ", ".join(f"{role} {result.cpu_us_per_line([role]):.1f}" for role in result.cpu)
    print(f"  {result.kind:8} {result.seconds:7.2f} s = {result.rate:8.0f} lines/s (answer delay "
          f"{result.delay * 1000:.0f} ms taken off)   "
          f"CPU {result.cpu_us_per_line(own):6.1f} us/line ({parts})   "
          f"{memory_text(result.memory_before, result.memory_after)}   ({result.load})", flush=True)


def measure(receiver, count, peer, run):
    """Runs run() (which returns when the receiver answered, with the start
    time and the answer's time) under the receiver's process group."""
    delay = answer_delay(peer, receiver.nick)
    group = receiver.group()
    try:
        memory_before = group.private_dirty_kb()
        load = process_group.load()
        before = group.sample()
        started, done = run()
        after = group.sample()
        time.sleep(2)
        memory_after = group.private_dirty_kb()
    finally:
        group.close()
    seconds = done - started - delay if done else None
    return Result(receiver.name, count, seconds, delay, process_group.span(before, after), memory_before,
                  memory_after, load)


def measure_flood(server, kind, messages, cpu):
    channel = "#flood"
    sender = Peer(server.port, "flooder")
    sender.join(channel)
    receiver = start_receiver(kind, server, channel, sender, cpu)
    try:
        if not receiver:
            return None

        def run():
            started = flood(sender, channel, messages)
            return started, ask_version(sender, receiver.nick)
        result = measure(receiver, messages, sender, run)
        print_result(receiver, result)
        return result
    finally:
        if receiver:
            receiver.close()
        sender.close()


def measure_list(server, kind, channels, cpu):
    watcher = Peer(server.port, "listwatch")
    watcher.join("#listers")
    receiver = start_receiver(kind, server, "#listers", watcher, cpu)
    try:
        if not receiver:
            return None

        def run():
            receiver.send_command(receiver.list_command)
            started = time.time()
            time.sleep(LIST_CTCP_AFTER)
            return started, ask_version(watcher, receiver.nick)
        result = measure(receiver, channels, watcher, run)
        print_result(receiver, result)
        return result
    finally:
        if receiver:
            receiver.close()
        watcher.close()


def measure_quit_during_flood(server, messages):
    """Quit chosen a second into a flood must end the program promptly."""
    sender = Peer(server.port, "flooder")
    sender.join("#flood")
    receiver = start_receiver("zelto", server, "#flood", sender, None)
    if not receiver:
        sender.close()
        return

    def keep_flooding():
        try:
            flood(sender, "#flood", messages)
        except (OSError, RuntimeError):
            pass  # the sender is closed under it once the measurement is done

    threading.Thread(target=keep_flooding, daemon=True).start()
    try:
        time.sleep(1)
        started = time.time()
        receiver.zelto.command(40002)
        code = receiver.zelto.wait_exit(30)
        took = f"{time.time() - started:.2f} s" if code is not None else "more than 30 s"
        print(f"  zelto    Quit during a flood ended the program in {took}", flush=True)
    finally:
        receiver.close()
        sender.close()


def print_medians(title, results):
    print(f"{title}, median of {max(len(r) for r in results.values())} runs:", flush=True)
    for kind, runs in results.items():
        done = [r for r in runs if r and r.seconds]
        if not done:
            continue
        middle = sorted(done, key=lambda r: r.rate)[len(done) // 2]
        own = clients.CLIENTS[kind].main_roles
        cpu = statistics.median(r.cpu_us_per_line(own) for r in done)
        print(f"  {kind:8} {middle.rate:8.0f} lines/s   CPU {cpu:6.1f} us/line", flush=True)


def run_series(server, kinds, args, runs, cpu, maker):
    where = f"every receiver pinned to CPU {cpu}" if cpu is not None else f"{os.cpu_count()} CPUs"
    floods = {kind: [] for kind in kinds}
    lists = {kind: [] for kind in kinds}
    for run in range(1, runs + 1):
        if args.messages:
            print(f"Run {run} ({where}): flood of {args.messages} channel messages through inspircd on 127.0.0.1",
                  flush=True)
            for kind in kinds:
                floods[kind].append(measure_flood(server, kind, args.messages, cpu))
        if maker:
            print(f"Run {run} ({where}): LIST reply of {args.channels} channels", flush=True)
            for kind in kinds:
                lists[kind].append(measure_list(server, kind, args.channels, cpu))
    if args.messages:
        print_medians(f"Flood of {args.messages} messages, {where}", floods)
    if maker:
        print_medians(f"LIST of {args.channels} channels, {where}", lists)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--messages", type=int, default=100000)
    parser.add_argument("--channels", type=int, default=50000)
    parser.add_argument("--receivers", default="counter,zelto,weechat,irssi")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pinned-runs", type=int, default=1)
    parser.add_argument("--cpu", type=int, default=os.cpu_count() - 1, help="the CPU of the pinned runs")
    args = parser.parse_args()
    kinds = [k for k in args.receivers.split(",") if k]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # servers and clients are still cleaned up
    print(clients.SCROLLBACK_NOTE, flush=True)
    with Inspircd() as server:
        maker = make_channels(server, args.channels) if args.channels else None
        try:
            if args.runs:
                run_series(server, kinds, args, args.runs, None, maker)
            if args.pinned_runs:
                run_series(server, kinds, args, args.pinned_runs, args.cpu, maker)
            if args.messages and "zelto" in kinds:
                measure_quit_during_flood(server, args.messages)
        finally:
            if maker:
                maker.close()


if __name__ == "__main__":
    main()
