#!/usr/bin/env python3
"""Battery benchmark: what a quiet channel and a trickle of messages cost
Zelto, weechat-headless and irssi, measured in the same run on the same local
server (ngircd on 127.0.0.1), each for its whole group of processes (Zelto:
zelto.exe, its wineserver and the X server; irssi: irssi and its tmux server;
weechat: weechat-headless; Wine's helper programs are printed apart).

Prints, with the machine's load at each step:
  - Wine's floor: a hidden-window Wine program (tests/tools/keepalive.cpp) idle
    in a copy of the same prefix, on the same X server: CPU ms per second;
  - idle: CPU ms and wake-ups (voluntary context switches) per second while
    connected to a quiet channel, half measured before the trickle and half
    after (Wine's own floor drifts with the machine's load);
  - a trickle of one message per second: CPU ms and context switches per
    message over the idle cost, the last message's delayed work included;
  - what Zelto's threads, its wineserver and the X server do per message:
    system calls per message over idle, counted with strace (each request to
    the wineserver is a read and a write in both).
CPU time is each thread's schedstat (nanoseconds). Not a test: it never passes
or fails, it only prints figures.

Usage: bench/battery.py [--idle 30] [--messages 60] [--traced-messages 10] [--sound]
                        [--clients zelto,weechat,irssi]
Needs WINEPREFIX (a prefix from scripts/make-prefix.sh), DISPLAY and
ZELTO_XVFB_PID; scripts/battery-bench.sh sets them up.
"""
import argparse
import collections
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness.peer import Peer  # noqa: E402
from harness.servers import Ngircd  # noqa: E402
from harness.zelto import BUILD, ENV_WINE, make_private_prefix  # noqa: E402

import clients  # noqa: E402
import process_group  # noqa: E402

CHANNEL = "#quiet"
SETTLE_SECONDS = 10  # after starting or joining, before anything is measured


def say(text):
    print(text, flush=True)


def per_second(counters, seconds):
    return counters.cpu_ns / 1e6 / seconds, counters.voluntary / seconds


def role_text(span, seconds, unit="/s"):
    return ", ".join(f"{role} {c.cpu_ns / 1e6 / seconds:.2f} ms{unit}" for role, c in span.items())


# ------------------------------------------------------------------ Wine's floor
def measure_floor(seconds):
    """A hidden-window Wine program idle in a copy of the prefix."""
    prefix = make_private_prefix(os.environ["WINEPREFIX"])
    env = dict(os.environ, WINEPREFIX=prefix, **ENV_WINE)
    try:
        subprocess.run(["wineserver", "-p"], env=env, check=True)
        program = subprocess.Popen(["wine", os.path.join(BUILD, "tools", "keepalive.exe")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        time.sleep(SETTLE_SECONDS)
        others = process_group.wine_processes(prefix)
        others.pop(program.pid, None)
        group = process_group.Group({
            "keepalive.exe": [program.pid],
            "wineserver": [pid for pid, name in others.items() if name == "wineserver"],
            "X server": clients.ZeltoClient.x_server(),
            "Wine helpers": [pid for pid, name in others.items() if name != "wineserver"],
        })
        load = process_group.load()
        span = process_group.measure(group, seconds)
        group.close()
        own = process_group.total(span, ("keepalive.exe", "wineserver", "X server"))
        cpu, wakeups = per_second(own, seconds)
        say(f"Wine's floor, idle {seconds} s ({load}):")
        say(f"  keepalive  {cpu:6.2f} ms/s CPU  ({role_text(span, seconds)}), "
            f"{wakeups:.1f} wake-ups/s of its group")
        return span
    finally:
        subprocess.run(["wineserver", "-k"], env=env)
        subprocess.run(["wineserver", "-w"], env=env)
        shutil.rmtree(prefix, ignore_errors=True)


# ------------------------------------------------------------------ the clients
def start_clients(server, kinds, ticker, sound, started):
    """Starts each client, adding it to started (so that it is closed whatever happens)."""
    for kind in kinds:
        mark = ticker.mark()
        options = {"sound": sound} if kind == "zelto" else {}
        client = clients.CLIENTS[kind](server.port, CHANNEL, **options)
        started.append(client)
        if ticker.wait_for(rf"^:{client.nick}!\S+ JOIN :?{CHANNEL}", 60, mark) is None:
            raise RuntimeError(f"{kind} did not join {CHANNEL}")
    time.sleep(SETTLE_SECONDS)


def measure_idle(groups, seconds):
    load = process_group.load()
    before = {name: group.sample() for name, group in groups.items()}
    time.sleep(seconds)
    after = {name: group.sample() for name, group in groups.items()}
    return {name: process_group.span(before[name], after[name]) for name in groups}, load


def trickle(ticker, count, text="message"):
    """One message a second; returns after the last one's delayed work (a
    second's timer and its repaint) had time to run, with the seconds it took."""
    started = time.time()
    for i in range(count):
        time.sleep(max(0.0, started + i - time.time()))
        ticker.say(CHANNEL, f"{text} {i + 1} of {count}, some ordinary chat text")
    time.sleep(max(0.0, started + count + 0.5 - time.time()))
    return time.time() - started


def measure_trickle(groups, ticker, count):
    load = process_group.load()
    before = {name: group.sample() for name, group in groups.items()}
    seconds = trickle(ticker, count)
    after = {name: group.sample() for name, group in groups.items()}
    return {name: process_group.span(before[name], after[name]) for name in groups}, seconds, load


def over_idle(busy, busy_seconds, idle, idle_seconds, count):
    """Per message: what the busy span cost beyond the idle rate."""
    share = busy_seconds / idle_seconds
    return process_group.Counters(
        (busy.cpu_ns - idle.cpu_ns * share) / count,
        (busy.voluntary - idle.voluntary * share) / count,
        (busy.involuntary - idle.involuntary * share) / count)


def print_figures(started, idle, idle_seconds, idle_load, busy, busy_seconds, busy_load, count):
    say(f"Idle {idle_seconds} s in a quiet channel, half before and half after the trickle ({idle_load}):")
    for client in started:
        span = idle[client.name]
        own = process_group.total(span, client.main_roles)
        cpu, wakeups = per_second(own, idle_seconds)
        first = next(iter(span))
        _, own_wakeups = per_second(span[first], idle_seconds)
        say(f"  {client.name:8} {cpu:6.2f} ms/s CPU  ({role_text(span, idle_seconds)}), "
            f"{wakeups:.1f} wake-ups/s of its group, {own_wakeups:.1f} of {first}")
    say(f"Trickle of {count} messages, one a second, cost per message over idle ({busy_load}):")
    for client in started:
        parts = []
        for role in busy[client.name]:
            each = over_idle(busy[client.name][role], busy_seconds, idle[client.name][role], idle_seconds, count)
            parts.append(f"{role} {each.cpu_ns / 1e6:.2f} ms {each.switches:.0f} cs")
        own = over_idle(process_group.total(busy[client.name], client.main_roles), busy_seconds,
                        process_group.total(idle[client.name], client.main_roles), idle_seconds, count)
        say(f"  {client.name:8} {own.cpu_ns / 1e6:6.2f} ms CPU, {own.switches:5.0f} context switches "
            f"({', '.join(parts)})")


# ------------------------------------------------------------------ system calls
STRACE_LINE = re.compile(r"^(\d+)\s+(?:\d+\.\d+\s+)?([a-z_0-9]+)\(")
OPENED_PATH = re.compile(r'openat\([^,]*, "([^"]*)"')


def start_strace(pid, path):
    process = subprocess.Popen(["strace", "-f", "-qq", "-ttt", "-o", path, "-p", str(pid)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)  # attached to every thread
    return process


def count_calls(path, start, end):
    """{tid: Counter(syscall)} of the calls begun between start and end (epoch
    seconds), and a Counter of the files opened then."""
    counts = collections.defaultdict(collections.Counter)
    opened = collections.Counter()
    with open(path) as f:
        for line in f:
            match = STRACE_LINE.match(line)
            if not match:
                continue
            stamp = float(line.split()[1])
            if start <= stamp < end:
                counts[int(match.group(1))][match.group(2)] += 1
                path_match = OPENED_PATH.search(line)
                if path_match:
                    opened[path_match.group(1)] += 1
    return counts, opened


def thread_name(pid, tid, names):
    if tid == pid:
        return "main thread"
    return f"thread {tid} ({names.get(tid, 'ended')})"


def print_calls(title, pid, idle, idle_seconds, busy, busy_seconds, count, names):
    say(f"  {title}:")
    share = busy_seconds / idle_seconds
    for tid in sorted(set(idle) | set(busy), key=lambda t: (t != pid, t)):
        calls = {name: (busy[tid][name] - idle[tid][name] * share) / count
                 for name in set(busy[tid]) | set(idle[tid])}
        per_message = sum(calls.values())
        idle_rate = sum(idle[tid].values()) / idle_seconds
        if abs(per_message) < 0.5 and idle_rate < 0.5:
            continue
        top = ", ".join(f"{name} {n:.1f}" for name, n in sorted(calls.items(), key=lambda kv: -kv[1])[:8]
                        if n >= 0.5)
        idle_top = ", ".join(f"{name} {n / idle_seconds:.1f}" for name, n in idle[tid].most_common(4))
        say(f"    {thread_name(pid, tid, names)}: {per_message:.0f} calls/message ({top}); "
            f"idle {idle_rate:.1f} calls/s ({idle_top})")


def print_opened(idle, idle_seconds, busy, count):
    """The files opened most, per message and idle."""
    if busy:
        say("    opened per message: " + ", ".join(f"{path} {n / count:.1f}" for path, n in busy.most_common(4)))
    if idle:
        say("    opened idle: " + ", ".join(f"{path} {n / idle_seconds:.1f}/s" for path, n in idle.most_common(4)))


def measure_calls(parts, ticker, idle_seconds, count):
    """parts: {title: pid}. Counts the system calls of each, idle and per message."""
    folder = tempfile.mkdtemp(prefix="bench-strace-")
    tracers = {title: start_strace(pid, os.path.join(folder, f"{i}.trace"))
               for i, (title, pid) in enumerate(parts.items())}
    try:
        names = {pid: {int(t): process_group.comm(f"{pid}/task/{t}") for t in process_group.task_ids(pid)}
                 for pid in parts.values()}
        load = process_group.load()
        idle_start = time.time()
        time.sleep(idle_seconds)
        busy_start = time.time()
        busy_seconds = trickle(ticker, count, "traced message")
        busy_end = time.time()
    finally:
        for tracer in tracers.values():
            tracer.send_signal(signal.SIGINT)
        for tracer in tracers.values():
            tracer.wait(30)
    say(f"System calls under strace, {idle_seconds} s idle then {count} messages ({load}):")
    for i, (title, pid) in enumerate(parts.items()):
        path = os.path.join(folder, f"{i}.trace")
        idle_calls, idle_opened = count_calls(path, idle_start, busy_start)
        busy_calls, busy_opened = count_calls(path, busy_start, busy_end)
        print_calls(title, pid, idle_calls, idle_seconds, busy_calls, busy_seconds, count, names[pid])
        print_opened(idle_opened, idle_seconds, busy_opened, count)
    shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--idle", type=int, default=30)
    parser.add_argument("--messages", type=int, default=60)
    parser.add_argument("--traced-messages", type=int, default=10)
    parser.add_argument("--sound", action="store_true", help="Zelto plays its new-message sound")
    parser.add_argument("--clients", default="zelto,weechat,irssi")
    args = parser.parse_args()
    kinds = [k for k in args.clients.split(",") if k]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # servers and clients are still cleaned up
    say(clients.SCROLLBACK_NOTE)
    if "zelto" in kinds:
        measure_floor(args.idle)
    started = []
    with Ngircd() as server:
        ticker = Peer(server.port, "ticker")
        ticker.join(CHANNEL)
        try:
            start_clients(server, kinds, ticker, args.sound, started)
            groups = {client.name: client.group() for client in started}
            # Idle before and after the trickle: Wine's own floor drifts with the machine's load.
            before, before_load = measure_idle(groups, args.idle)
            busy, busy_seconds, busy_load = measure_trickle(groups, ticker, args.messages)
            after, after_load = measure_idle(groups, args.idle)
            idle = {name: {role: before[name][role] + after[name][role] for role in before[name]} for name in before}
            idle_load = f"{before_load}; after: {after_load}"
            for group in groups.values():
                group.close()
            print_figures(started, idle, 2 * args.idle, idle_load, busy, busy_seconds, busy_load, args.messages)
            zelto = next((c for c in started if c.name == "zelto"), None)
            if zelto and args.traced_messages:
                roles = zelto.roles()
                measure_calls({"zelto.exe": roles["zelto.exe"][0], "wineserver": roles["wineserver"][0],
                               "X server": roles["X server"][0]}, ticker, 10, args.traced_messages)
        finally:
            for client in started:
                client.close()
            ticker.close()


if __name__ == "__main__":
    main()
