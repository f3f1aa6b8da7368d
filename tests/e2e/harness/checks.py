"""A small record of named checks that prints each result as it goes and a
closing 'N passed, N failed' line."""
import sys
import traceback


class ScenarioStopped(Exception):
    pass


class Checks:
    def __init__(self, title):
        self.title = title
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"  ok   {name}", flush=True)
        else:
            self.failed += 1
            print(f"  FAIL {name}{': ' + str(detail)[:600] if detail else ''}", flush=True)
        return ok

    def require(self, name, ok, detail=""):
        """A check the rest of the scenario cannot do without: a failure ends it."""
        if not self.check(name, ok, detail):
            raise ScenarioStopped(name)

    def run(self, name, scenario, *args):
        print(f"== {self.title}: {name}", flush=True)
        try:
            scenario(self, *args)
        except ScenarioStopped as stop:
            print(f"  ---- {name} stopped after '{stop}' failed", flush=True)
        except Exception:
            self.check(f"{name} ran to its end", False, traceback.format_exc())

    def finish(self):
        print(f"{self.title}: {self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1


def shots_folder():
    """The --shots DIR argument (or ZELTO_E2E_SHOTS), made when given; None without."""
    import argparse
    import os
    parser = argparse.ArgumentParser()
    parser.add_argument("--shots", default=os.environ.get("ZELTO_E2E_SHOTS"))
    shots = parser.parse_args().shots
    if shots:
        os.makedirs(shots, exist_ok=True)
    return shots


def main_exit(checks):
    sys.exit(checks.finish())
