"""What a client costs the machine, read from /proc: CPU time (each thread's
schedstat, in nanoseconds, finer than a clock tick), context switches and
private dirty memory, summed over a group of processes and all their threads.

A client is more than its own process: Zelto runs with its wineserver, the X
server it draws on and Wine's helper programs; irssi draws through a terminal
(tmux). A Group names those parts by role so that the figures can be printed
for the whole and for each part.
"""
import os
import threading
import time


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def task_ids(pid):
    try:
        return [int(t) for t in os.listdir(f"/proc/{pid}/task")]
    except OSError:
        return []


def task_counters(pid, tid):
    """(cpu ns, voluntary switches, involuntary switches) of one thread, or None once it is gone."""
    schedstat = read(f"/proc/{pid}/task/{tid}/schedstat").split()
    status = read(f"/proc/{pid}/task/{tid}/status")
    if not schedstat or not status:
        return None
    voluntary = involuntary = 0
    for line in status.splitlines():
        if line.startswith("voluntary_ctxt_switches:"):
            voluntary = int(line.split()[1])
        elif line.startswith("nonvoluntary_ctxt_switches:"):
            involuntary = int(line.split()[1])
    return int(schedstat[0]), voluntary, involuntary


def comm(pid):
    return read(f"/proc/{pid}/comm").strip()


def private_dirty_kb(pid):
    for line in read(f"/proc/{pid}/smaps_rollup").splitlines():
        if line.startswith("Private_Dirty:"):
            return int(line.split()[1])
    return 0


def wine_processes(prefix):
    """{pid: name} of every process running in the Wine prefix (the wineserver,
    named "wineserver" here, included): each carries the prefix in its environment."""
    wanted = f"WINEPREFIX={prefix}".encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted in f.read().split(b"\0"):
                    name = comm(entry)
                    found[int(entry)] = "wineserver" if name.startswith("wineserver") else name
        except OSError:
            pass
    return found


def load():
    """The machine's load averages and its processor count, as one text."""
    one, five, fifteen = read("/proc/loadavg").split()[:3]
    return f"load {one} {five} {fifteen} on {os.cpu_count()} CPUs"


class Counters:
    """CPU ns and switches of a part of a group; subtract two to get a span."""
    def __init__(self, cpu_ns=0, voluntary=0, involuntary=0):
        self.cpu_ns, self.voluntary, self.involuntary = cpu_ns, voluntary, involuntary

    def __add__(self, other):
        return Counters(self.cpu_ns + other.cpu_ns, self.voluntary + other.voluntary,
                        self.involuntary + other.involuntary)

    def __sub__(self, other):
        return Counters(self.cpu_ns - other.cpu_ns, self.voluntary - other.voluntary,
                        self.involuntary - other.involuntary)

    @property
    def switches(self):
        return self.voluntary + self.involuntary


class Group:
    """Processes by role, e.g. {"zelto.exe": [pid], "wineserver": [pid], "X server": [pid]}.

    Threads come and go (Wine starts one for each sound played); a thread's
    counters are lost with it, so a watcher thread reads every thread of the
    group every few milliseconds and keeps the last values of those that ended.
    What a thread does after its last reading is missed: a few milliseconds of
    a thread that lives that short."""

    POLL_SECONDS = 0.005

    def __init__(self, roles):
        self.roles = {role: list(pids) for role, pids in roles.items() if pids}
        self.last = {}  # (pid, tid) -> (cpu ns, voluntary, involuntary)
        self.lock = threading.Lock()
        self.stopping = threading.Event()
        self.poll()
        self.watcher = threading.Thread(target=self.watch, daemon=True)
        self.watcher.start()

    def watch(self):
        while not self.stopping.wait(self.POLL_SECONDS):
            self.poll()

    def poll(self):
        for pids in self.roles.values():
            for pid in pids:
                for tid in task_ids(pid):
                    values = task_counters(pid, tid)
                    if values:
                        with self.lock:
                            self.last[(pid, tid)] = values

    def close(self):
        self.stopping.set()
        self.watcher.join()

    def sample(self):
        """{role: Counters} so far, threads that ended included."""
        self.poll()
        with self.lock:
            result = {}
            for role, pids in self.roles.items():
                total = Counters()
                for (pid, _), values in self.last.items():
                    if pid in pids:
                        total = total + Counters(*values)
                result[role] = total
            return result

    def threads(self, pid):
        """{tid: (name, Counters)} of the process's threads seen so far."""
        with self.lock:
            return {tid: (comm(f"{pid}/task/{tid}") or "(ended)", Counters(*values))
                    for (p, tid), values in self.last.items() if p == pid}

    def private_dirty_kb(self):
        return {role: sum(private_dirty_kb(pid) for pid in pids) for role, pids in self.roles.items()}


def total(sample, roles=None):
    """The sum of a sample's roles (all of them, or those named)."""
    result = Counters()
    for role, counters in sample.items():
        if roles is None or role in roles:
            result = result + counters
    return result


def span(before, after):
    return {role: after[role] - before.get(role, Counters()) for role in after}


def measure(group, seconds):
    """Counters of each role over the next seconds of wall time."""
    before = group.sample()
    time.sleep(seconds)
    return span(before, group.sample())
