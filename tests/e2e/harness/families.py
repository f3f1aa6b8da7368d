"""The shape shared by the screenshot scripts: a --shots folder (build/e2e-shots
by default) and one scenario run in each device family."""
import argparse
import os

from harness.checks import Checks, main_exit
from harness.zelto import BUILD

FAMILIES = ("Smartphone", "PocketPC")


def run_in_both_families(title, name, scenario):
    """Runs scenario(checks, shots, family) for each family, then exits with the result."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--shots", default=os.path.join(BUILD, "e2e-shots"))
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    checks = Checks(title)
    for family in FAMILIES:
        checks.run(f"{name}, {family}", scenario, args.shots, family)
    main_exit(checks)
