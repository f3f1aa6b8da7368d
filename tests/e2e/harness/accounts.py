"""An IRC network with accounts on 127.0.0.1: inspircd with SASL, and
atheme-services linked to it as the services server that holds the accounts
and answers the logins. Accounts are registered by the test through NickServ.

    with AccountNetwork() as network:
        network.register("alice", "right-password")
        ... clients sign on to network.port ...
"""
import os
import re
import signal
import socket
import subprocess
import time

from .peer import Peer
from .servers import Inspircd, Server, free_port

SERVICES_NAME = "services.zelto.test"


class InspircdWithServices(Inspircd):
    """inspircd with the modules SASL needs and a server port for atheme."""
    name = "inspircd-sasl"

    def __init__(self, link_port, link_password, **kwargs):
        self.link_port = link_port
        self.link_password = link_password
        super().__init__(**kwargs)

    def extra_config(self):
        # services_account gives accounts (WHOIS 330) and is required by atheme;
        # sasl relays AUTHENTICATE to the <sasl target> and offers the "sasl"
        # capability only while that server is linked; svshold spares atheme's
        # warning that its nick enforcers cannot work. The <server id> is left
        # out: inspircd makes one up, and atheme learns it from the link.
        return f"""<module name="spanningtree">
<module name="services_account">
<module name="sasl">
<module name="cap">
<module name="svshold">
<bind address="127.0.0.1" port="{self.link_port}" type="servers">
<link name="{SERVICES_NAME}" ipaddr="127.0.0.1" port="{self.link_port}" allowmask="127.0.0.1/32"
  sendpass="{self.link_password}" recvpass="{self.link_password}">
<uline server="{SERVICES_NAME}" silent="yes">
<sasl target="{SERVICES_NAME}">
"""


class Atheme(Server):
    """atheme-services connecting out to the inspircd server port (it listens on
    nothing of its own). Runs as a daemon: in the foreground (-n) it tells every
    user that services run "in debug mode, attached to a console"."""
    name = "atheme"

    def __init__(self, uplink_port, link_password):
        self.uplink_port = uplink_port
        self.link_password = link_password
        super().__init__(port=uplink_port)
        self.pid = None

    @staticmethod
    def available():
        return os.path.exists("/usr/bin/atheme-services")

    def write_config(self):
        os.makedirs(self.data_dir(), exist_ok=True)
        with open(os.path.join(self.dir, "atheme.conf"), "w") as f:
            f.write(f"""/* protocol/inspircd speaks the link protocol of inspircd 2.0 (1202),
 * which inspircd 3 still accepts. */
loadmodule "modules/protocol/inspircd";
loadmodule "modules/backend/opensex";
loadmodule "modules/crypto/pbkdf2v2";
loadmodule "modules/nickserv/main";
loadmodule "modules/nickserv/register";
loadmodule "modules/nickserv/identify";
loadmodule "modules/nickserv/info";
loadmodule "modules/saslserv/main";
loadmodule "modules/saslserv/plain";

serverinfo {{
    name = "{SERVICES_NAME}";
    desc = "Zelto test services";
    /* an inspircd server id: a digit and two letters or digits */
    numeric = "0ZS";
    recontime = 2;
    netname = "ZeltoTest";
    hidehostsuffix = "users.zelto.test";
    adminname = "test";
    adminemail = "test@example.com";
    registeremail = "test@example.com";
    /* no mail leaves the machine, and none is needed: auth = none registers
     * an account at once, without a confirmation mail */
    mta = "/bin/true";
    auth = none;
    loglevel = {{ error; info; admin; network; }};
    maxlogins = 5;
    maxusers = 50;
    mdlimit = 30;
    emaillimit = 1000;
    emailtime = 300;
    casemapping = rfc1459;
}};

uplink "irc.zelto.test" {{
    host = "127.0.0.1";
    port = {self.uplink_port};
    send_password = "{self.link_password}";
    receive_password = "{self.link_password}";
}};

nickserv {{
    nick = "NickServ";
    user = "NickServ";
    host = "{SERVICES_NAME}";
    real = "Nickname Services";
    maxnicks = 5;
}};

saslserv {{
    nick = "SaslServ";
    user = "SaslServ";
    host = "{SERVICES_NAME}";
    real = "SASL Authentication Agent";
}};

logfile "{self.data_dir()}/atheme.log" {{ all; }};

general {{
    /* tests register accounts and log in quickly one after another */
    flood_msgs = 0;
    flood_time = 10;
    ratelimit_uses = 1000;
    ratelimit_period = 60;
    kline_time = 7;
    commit_interval = 5;
    uplink_sendq_limit = 1048576;
    language = "en";
}};
""")

    def data_dir(self):
        return os.path.join(self.dir, "data")

    def command(self):
        return ["/usr/bin/atheme-services", "-c", os.path.join(self.dir, "atheme.conf"),
                "-D", self.data_dir(), "-l", os.path.join(self.data_dir(), "atheme.log"),
                "-p", self.pid_file()]

    def pid_file(self):
        return os.path.join(self.dir, "atheme.pid")

    def start(self):
        self.write_config()
        # The command forks the daemon and returns; its pid file names it.
        subprocess.run(self.command(), cwd=self.dir, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True, timeout=30)
        deadline = time.time() + 15
        while time.time() < deadline and self.pid is None:
            try:
                with open(self.pid_file()) as f:
                    self.pid = int(f.read().strip())
            except (OSError, ValueError):
                time.sleep(0.05)
        if self.pid is None:
            raise RuntimeError("atheme-services wrote no pid file")
        return self

    def stop(self):
        if self.pid is None:
            return
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            self.pid = None
            return
        deadline = time.time() + 10
        while time.time() < deadline and os.path.exists(f"/proc/{self.pid}"):
            time.sleep(0.05)
        if os.path.exists(f"/proc/{self.pid}"):
            os.kill(self.pid, signal.SIGKILL)
        self.pid = None

    def log(self):
        try:
            with open(os.path.join(self.data_dir(), "atheme.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""


class AccountNetwork:
    """inspircd and atheme linked on 127.0.0.1; clients use `port`."""

    def __init__(self, port=None):
        link_port = free_port()
        link_password = f"link-{os.getpid()}-{time.time_ns()}"
        self.ircd = InspircdWithServices(link_port, link_password, port=port)
        self.services = Atheme(link_port, link_password)
        self.port = self.ircd.port

    @staticmethod
    def available():
        return Inspircd.available() and Atheme.available()

    def start(self, timeout=30):
        self.ircd.start()
        try:
            self.services.start()
            if not self.wait_logins_offered(timeout):
                raise RuntimeError("the services did not link: no sasl offered\n" + self.services.log()[-2000:])
        except Exception:
            self.cleanup()
            raise
        return self

    def wait_logins_offered(self, timeout):
        """inspircd offers sasl only once atheme has linked and finished its burst."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if "sasl" in self.capabilities():
                return True
            time.sleep(0.3)
        return False

    def capabilities(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=5) as sock:
                sock.sendall(b"CAP LS 302\r\n")
                received = b""
                while b" LS :" not in received or not received.endswith(b"\n"):
                    chunk = sock.recv(4096)
                    if not chunk:
                        break
                    received += chunk
                sock.sendall(b"QUIT\r\n")
        except OSError:
            return []
        match = re.search(rb" LS :([^\r\n]*)", received)
        return [cap.split(b"=")[0].decode() for cap in match.group(1).split()] if match else []

    def register(self, account, password, email=None):
        """Registers account with NickServ, signed on under that nick; True once
        NickServ says so."""
        peer = Peer(self.port, account)
        try:
            start = peer.mark()
            peer.say("NickServ", f"REGISTER {password} {email or account + '@example.com'}")
            return peer.wait_for(r":NickServ!\S+ NOTICE \S+ :.* is now registered", 15, start) is not None
        finally:
            peer.close()

    def cleanup(self):
        self.services.cleanup()
        self.ircd.cleanup()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.cleanup()
