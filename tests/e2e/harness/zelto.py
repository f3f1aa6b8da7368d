"""Starts the real build/zelto.exe under Wine in a private prefix and drives it
only from outside: the zdrive tool (window messages, WM_GETTEXT) and Wine's reg."""
import os
import shutil
import subprocess
import tempfile
import time

ENV_WINE = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=", "LANG": "C.UTF-8"}
SOURCE = os.environ.get("ZELTO_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "../../.."))
BUILD = os.environ.get("ZELTO_BUILD_DIR") or os.path.join(SOURCE, "build")


def make_private_prefix(template):
    """A hard-link copy of a ready prefix (0.1 s instead of 10 s); the registry
    files are real copies because Wine rewrites them."""
    prefix = tempfile.mkdtemp(prefix="zelto-prefix-")
    os.rmdir(prefix)
    subprocess.run(["cp", "-al", template, prefix], check=True)
    for reg in ("system.reg", "user.reg", "userdef.reg"):
        path = os.path.join(prefix, reg)
        if os.path.exists(path):
            os.unlink(path)
            shutil.copy2(os.path.join(template, reg), path)
    return prefix


def reg_file(values, key=r"HKEY_CURRENT_USER\Software\Zelto"):
    lines = [f"[{key}]"]
    for name, value in values.items():
        if isinstance(value, int):
            lines.append(f'"{name}"=dword:{value & 0xFFFFFFFF:08x}')
        else:
            escaped = value.replace("\\", "\\\\").replace('"', '\\"')
            lines.append(f'"{name}"="{escaped}"')
    return "\n".join(lines) + "\n"


class Zelto:
    """program: the program file under the build folder; tests/zelto_test_seams.exe
    is the same program with the test seams of its entry point."""

    def __init__(self, family="Smartphone", settings=None, template=None, keep_prefix=False, program="zelto.exe"):
        template = template or os.environ.get("WINEPREFIX")
        if not template or not os.path.exists(os.path.join(template, "system.reg")):
            raise RuntimeError("needs WINEPREFIX pointing at a ready prefix (scripts/make-prefix.sh)")
        self.prefix = make_private_prefix(template)
        self.env = dict(os.environ, WINEPREFIX=self.prefix, **ENV_WINE)
        self.keep_prefix = keep_prefix
        self.program = os.path.join(BUILD, program)
        self.process = None
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        # The template prefix may hold what earlier tests stored: start from nothing.
        subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Zelto", "/f"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.import_registry(reg_file({"PlatformType": family}, r"HKEY_LOCAL_MACHINE\Software\Zelto\Device"))
        if settings:
            self.import_registry(reg_file(settings))

    # --- registry -------------------------------------------------------
    def import_registry(self, body):
        with tempfile.NamedTemporaryFile("w", suffix=".reg", delete=False) as f:
            f.write("REGEDIT4\n\n" + body)
            path = f.name
        subprocess.run(["wine", "regedit", "/S", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.unlink(path)

    def reg_values(self, key=r"HKCU\Software\Zelto"):
        """{name: (type, text)} as Wine's reg tool prints them."""
        out = subprocess.run(["wine", "reg", "query", key], env=self.env, capture_output=True).stdout
        text = out.decode("utf-8", "replace")
        values = {}
        for line in text.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
        return values

    # --- process --------------------------------------------------------
    def start(self, timeout=30, launcher=()):
        """launcher: words put before the command (a benchmark's taskset, for instance)."""
        self.process = subprocess.Popen([*launcher, "wine", self.program], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL)
        if self.drive("wait", str(timeout * 1000)).returncode != 0:
            raise RuntimeError("Zelto's window did not appear")
        return self

    def private_kb(self):
        """Private memory of the program's process (Wine runs it as this very
        process id), from the kernel's own accounting: Wine reports no private
        bytes through the Win32 call."""
        total = 0
        with open(f"/proc/{self.process.pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith(("Private_Clean:", "Private_Dirty:")):
                    total += int(line.split()[1])
        return total

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process and self.process.poll() is None:
            self.drive("close")
            if self.wait_exit(15) is None:
                self.process.kill()
        subprocess.run(["wineserver", "-k"], env=self.env)
        subprocess.run(["wineserver", "-w"], env=self.env)
        if not self.keep_prefix:
            shutil.rmtree(self.prefix, ignore_errors=True)

    # --- driving --------------------------------------------------------
    def drive(self, *args):
        return subprocess.run(["wine", os.path.join(BUILD, "tools", "zdrive.exe"), *args],
                              env=self.env, capture_output=True)

    def command(self, number):
        return self.drive("cmd", str(number)).returncode == 0

    def wait_dialog(self, title, timeout=15):
        """True once the dialog in front has this title."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.drive("dialog-title").stdout.decode("utf-8", "replace").strip() == title:
                return True
            time.sleep(0.2)
        return False

    def type_line(self, text):
        """Puts text into the input line and presses Enter through the message loop."""
        self.drive("input", text)
        self.drive("enter")

    def enter_all(self, text, presses=12):
        """Puts text into the input line and presses Enter until the line is
        empty: it takes 255 characters per Enter."""
        self.drive("input", text)
        for _ in range(presses):
            self.drive("enter")
            if self.input_text() == "":
                return True
        return False

    def input_text(self):
        return self.drive("input-text").stdout.decode("utf-8", "replace").rstrip("\n")

    def view(self):
        return self.drive("view").stdout.decode("utf-8", "replace")

    def views(self):
        """[(visible, text)] of every chat view in tab order."""
        out = self.drive("views").stdout.decode("utf-8", "replace")
        result, current, header = [], [], None
        for line in out.split("\n"):
            if header is None:
                if line.strip():
                    header = line.split()
                    current = []
            elif line == "--":
                result.append((header[1] == "1", "\n".join(current)))
                header = None
            else:
                current.append(line)
        return result

    def wait_view(self, needle, timeout=15, visible_only=False):
        """Waits until some view (or the visible one) shows needle; returns its text."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for visible, text in self.views():
                if needle in text and (visible or not visible_only):
                    return text
            time.sleep(0.2)
        return None

    def screenshot(self, path, width=240, height=320):
        subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+0+0", path],
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
