"""The IRC clients the benchmarks compare, each started the same way: joined
to one channel of a local server, logging nothing, keeping about 200 lines of
scrollback per window, optionally pinned to one CPU together with the
processes that draw it. Each tells which processes make up its cost.

  zelto    build/zelto.exe under Wine: zelto.exe, its wineserver and the X
           server it draws on; Wine's helper programs are stated apart
  irssi    Debian's irssi in a tmux server of its own (the terminal it draws on)
  weechat  Debian's weechat-headless
  counter  bench/count_lines.py, a socket reader that only counts (the ceiling)

Scrollback: Zelto resets a view after 200 fragments and keeps the last 10;
irssi keeps 200 lines (scrollback_lines 200, scrollback_time 0) and weechat
200 (max_buffer_lines_number 200).
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness.zelto import Zelto  # noqa: E402

import process_group  # noqa: E402

SCROLLBACK_NOTE = ("scrollback: Zelto 200 fragments per view (then reset to the last 10), "
                   "irssi 200 lines, weechat 200 lines; no client logs")


def pin(pids, cpu):
    """Puts every thread of the processes on the given CPUs ("3", or "0-7")."""
    for pid in pids:
        subprocess.run(["taskset", "-a", "-p", "-c", str(cpu), str(pid)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def launcher(cpu):
    return ["taskset", "-c", str(cpu)] if cpu is not None else []


def wait_until(condition, timeout, step=0.1):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return None


class Client:
    """Base: name, nick, roles() and the roles that make up the client's own cost."""
    name = "client"
    nick = ""
    main_roles = None  # None: every role

    def roles(self):
        raise NotImplementedError

    def group(self):
        return process_group.Group(self.roles())

    list_command = "/list"  # asks the server for its channel list

    def send_command(self, line):
        """An IRC command typed into the client, such as "/list"."""
        raise NotImplementedError

    def close(self):
        pass


class ZeltoClient(Client):
    name = "zelto"
    main_roles = ("zelto.exe", "wineserver", "X server")

    def __init__(self, port, channel, cpu=None, nick="zelto", sound=False):
        self.nick = nick
        self.cpu = cpu
        # Every preset on the local server, so that nothing can reach a public host.
        settings = {"aserv": 0, "Nick": nick, "NewMsgSound": int(sound)}
        for index in range(5):
            settings.update({f"Server{index}": "127.0.0.1", f"Port{index}": port})
        self.zelto = Zelto(settings=settings)
        try:
            self.join(channel, cpu)
        except RuntimeError:
            self.zelto.stop()
            raise
        if cpu is not None:
            pin(list(self.wine_processes()) + self.x_server(), cpu)

    def join(self, channel, cpu):
        self.zelto.start(launcher=launcher(cpu))
        self.zelto.command(40020)
        if self.zelto.wait_view("* Connected to server", 30) is None:
            raise RuntimeError("Zelto did not connect")
        time.sleep(1)
        self.zelto.type_line(f"/join {channel}")
        if self.zelto.wait_view(f"Now talking in {channel}", 30) is None:
            raise RuntimeError("Zelto did not join")

    def wine_processes(self):
        return process_group.wine_processes(self.zelto.prefix)

    @staticmethod
    def x_server():
        pid = os.environ.get("ZELTO_XVFB_PID")
        return [int(pid)] if pid else []

    def roles(self):
        others = self.wine_processes()
        others.pop(self.zelto.process.pid, None)
        return {
            "zelto.exe": [self.zelto.process.pid],
            "wineserver": [pid for pid, name in others.items() if name == "wineserver"],
            "X server": self.x_server(),
            "Wine helpers": [pid for pid, name in others.items() if name != "wineserver"],
        }

    def send_command(self, line):
        self.zelto.type_line(line)

    def close(self):
        self.zelto.stop()
        if self.cpu is not None:
            pin(self.x_server(), f"0-{os.cpu_count() - 1}")


class IrssiClient(Client):
    name = "irssi"
    main_roles = ("irssi", "tmux")
    list_command = "/list -yes"  # without -yes irssi refuses a list of many channels

    def __init__(self, port, channel, cpu=None, nick="irssi"):
        self.nick = nick
        self.home = tempfile.mkdtemp(prefix="bench-irssi-")
        with open(os.path.join(self.home, "config"), "w") as f:
            f.write(f"""servers = ( {{ address = "127.0.0.1"; chatnet = "bench"; port = "{port}"; autoconnect = "yes"; }} );
chatnets = {{ bench = {{ type = "IRC"; }}; }};
channels = ( {{ name = "{channel}"; chatnet = "bench"; autojoin = "yes"; }} );
settings = {{
  core = {{ real_name = "irssi bench"; user_name = "irssibench"; nick = "{nick}"; }};
  "fe-common/core" = {{ autolog = "no"; }};
  "fe-text" = {{ scrollback_lines = "200"; scrollback_time = "0"; }};
  "irc/core" = {{ cmd_queue_speed = "0"; cmds_max_at_once = "1000"; }};
}};
""")
        # irssi's own CTCP answer waits for its one-second idle timer; answered at
        # once, the answer tells when everything before it was handled.
        autorun = os.path.join(self.home, "scripts", "autorun")
        os.makedirs(autorun)
        with open(os.path.join(autorun, "version_now.pl"), "w") as f:
            f.write("""use Irssi;
Irssi::signal_add_first('ctcp msg version', sub {
    my ($server, $args, $nick) = @_;
    $server->send_raw_now("NOTICE $nick :\\001VERSION irssi\\001");
    Irssi::signal_stop();
});
""")
        # A tmux server of its own: its cost is irssi's terminal, and no other session shares it.
        self.socket = f"bench-irssi-{os.getpid()}-{time.time_ns()}"
        subprocess.run([*launcher(cpu), "tmux", "-L", self.socket, "new-session", "-d", "-x", "120", "-y", "40",
                        f"exec irssi --home={self.home}"], check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True, text=True).stdout.strip()

    def roles(self):
        return {"irssi": [int(self.tmux("list-panes", "-F", "#{pane_pid}"))],
                "tmux": [int(self.tmux("display-message", "-p", "#{pid}"))]}

    def send_command(self, line):
        subprocess.run(["tmux", "-L", self.socket, "send-keys", line, "Enter"])

    def close(self):
        self.tmux("kill-server")
        time.sleep(0.5)
        shutil.rmtree(self.home, ignore_errors=True)


class WeechatClient(Client):
    name = "weechat"

    def __init__(self, port, channel, cpu=None, nick="weebench"):
        self.nick = nick
        self.home = tempfile.mkdtemp(prefix="bench-weechat-")
        commands = ";".join([
            "/set logger.file.auto_log off",
            "/set weechat.history.max_buffer_lines_number 200",
            "/set irc.server_default.anti_flood_prio_high 0",
            "/set irc.server_default.anti_flood_prio_low 0",
            f"/server add bench 127.0.0.1/{port}",
            f"/set irc.server.bench.nicks {nick}",
            f"/set irc.server.bench.autojoin {channel}",
            "/connect bench",
        ])
        self.process = subprocess.Popen([*launcher(cpu), "weechat-headless", "--dir", self.home, "--run", commands],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL)
        self.fifo = wait_until(self.find_fifo, 15)
        if not self.fifo:
            raise RuntimeError("weechat's fifo did not appear")

    def find_fifo(self):
        for root, _, files in os.walk(self.home):
            for name in files:
                if name.startswith("weechat_fifo"):
                    return os.path.join(root, name)
        return None

    def roles(self):
        return {"weechat": [self.process.pid]}

    def send_command(self, line):
        with open(self.fifo, "w") as f:
            f.write(f"irc.server.bench */{line.lstrip('/')}\n")

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.home, ignore_errors=True)


class CounterClient(Client):
    name = "counter"

    def __init__(self, port, channel, cpu=None, nick="counter"):
        self.nick = nick
        self.process = subprocess.Popen(
            [*launcher(cpu), sys.executable, os.path.join(HERE, "count_lines.py"), str(port), nick, channel],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 30)
        if not ready or self.process.stdout.readline().strip() != "joined":
            self.close()
            raise RuntimeError("the counter did not join")

    def roles(self):
        return {"counter": [self.process.pid]}

    def send_command(self, line):
        self.process.stdin.write(line.lstrip("/") + "\n")
        self.process.stdin.flush()

    def close(self):
        self.process.kill()
        self.process.wait()


CLIENTS = {c.name: c for c in (ZeltoClient, IrssiClient, WeechatClient, CounterClient)}
