"""Real IRC servers on 127.0.0.1 for the end-to-end runs, each with a config of
our own that does no DNS and no ident lookups and reads nothing from /etc."""
import os
import shutil
import socket
import subprocess
import tempfile
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_listening(port, timeout=15.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


class Server:
    """Base: a server process in a scratch folder, stopped with SIGTERM."""
    name = "server"

    def __init__(self, port=None, password=None, motd="Welcome to the test network"):
        self.port = port or free_port()
        self.password = password
        self.motd = motd
        self.dir = tempfile.mkdtemp(prefix=f"zelto-{self.name}-")
        self.process = None

    def start(self):
        self.write_config()
        self.process = subprocess.Popen(self.command(), cwd=self.dir, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        if not wait_listening(self.port):
            self.stop()
            raise RuntimeError(f"{self.name} did not listen on {self.port}")
        return self

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def cleanup(self):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.cleanup()


class Ngircd(Server):
    """tls: a harness.tls.Certificate; the server then also speaks TLS on
    tls_port. auth_ping: the server sends a PING that must be answered before
    it welcomes a client."""
    name = "ngircd"
    # No throttling of clients: a benchmark floods through the server.
    limits = "MaxPenaltyTime = 0\n"

    def __init__(self, *args, tls=None, auth_ping=False, **kwargs):
        super().__init__(*args, **kwargs)
        self.tls = tls
        self.tls_port = free_port() if tls else None
        self.auth_ping = auth_ping

    def start(self):
        super().start()
        if self.tls_port and not wait_listening(self.tls_port):
            self.stop()
            raise RuntimeError(f"{self.name} did not listen on {self.tls_port}")
        return self

    @staticmethod
    def available():
        return os.path.exists("/usr/sbin/ngircd")

    def write_config(self):
        include = os.path.join(self.dir, "conf.d")
        os.makedirs(include, exist_ok=True)
        motd = os.path.join(self.dir, "motd")
        with open(motd, "w") as f:
            f.write(self.motd + "\n")
        password = f"Password = {self.password}\n" if self.password else ""
        tls = (f"[SSL]\nCertFile = {self.tls.cert}\nKeyFile = {self.tls.key}\nPorts = {self.tls_port}\n"
               if self.tls else "")
        with open(os.path.join(self.dir, "ngircd.conf"), "w") as f:
            f.write(f"""[Global]
Name = irc.zelto.test
Info = Zelto test server
Listen = 127.0.0.1
Ports = {self.port}
MotdFile = {motd}
{password}[Limits]
{self.limits}MaxListSize = 0
MaxJoins = 0
MaxConnectionsIP = 0
PingTimeout = 600
PongTimeout = 600
[Options]
DNS = no
Ident = no
PAM = no
RequireAuthPing = {"yes" if self.auth_ping else "no"}
IncludeDir = {include}
{tls}""")

    def command(self):
        return ["/usr/sbin/ngircd", "-n", "-f", os.path.join(self.dir, "ngircd.conf")]


class Inspircd(Server):
    name = "inspircd"

    @staticmethod
    def available():
        return os.path.exists("/usr/sbin/inspircd")

    def write_config(self):
        motd = os.path.join(self.dir, "motd.txt")
        with open(motd, "w") as f:
            f.write(self.motd + "\n")
        password = f' password="{self.password}"' if self.password else ""
        with open(os.path.join(self.dir, "inspircd.conf"), "w") as f:
            f.write(f"""<server name="irc.zelto.test" description="Zelto test server" network="ZeltoTest">
<admin name="test" nick="test" email="test@example.com">
<bind address="127.0.0.1" port="{self.port}" type="clients">
{self.connect_tags(password)}
<channels users="100000" opers="100000">
<class name="default" commands="*" privs="*" usermodes="*" chanmodes="*">
<dns server="127.0.0.1" timeout="1">
<options defaultmodes="not">
<performance netbuffersize="65534" clonesonconnect="no" quietbursts="yes">
<security hidesplits="no">
<files motd="{motd}">
<pid file="{self.dir}/inspircd.pid">
<log method="file" type="* -USERINPUT -USEROUTPUT" level="sparse" target="{self.dir}/ircd.log">
{self.extra_config()}""")

    def connect_tags(self, password):
        """Who may connect, and with which limits: none that a flood of test
        lines would reach."""
        return f"""<connect allow="*" resolvehostnames="no" useident="no" maxchans="100000" threshold="1000000"
  commandrate="100000000" sendq="100000000" recvq="100000000" localmax="1000" globalmax="1000"
  limit="1000" timeout="60" pingfreq="600" hardsendq="100000000" softsendq="100000000" fakelag="off"{password}>"""

    def extra_config(self):
        """More configuration tags, for a subclass."""
        return ""

    def command(self):
        return ["/usr/sbin/inspircd", "--config", os.path.join(self.dir, "inspircd.conf"),
                "--nofork", "--runasroot", "--nopid"]


SERVERS = {"ngircd": Ngircd, "inspircd": Inspircd}
