#!/usr/bin/env python3
"""Starts the program and the bare WebKitGTK window in alternating rounds on
the display it is given (Xvfb), times each from its start to the
"HMI-PAINTED" line it prints, and prints both medians and their ratio.

usage: run.py DESIGNER BARE_WINDOW [ROUNDS]"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DESIGNER, BARE_WINDOW = sys.argv[1], sys.argv[2]
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 15
WARM_UP = 2


def time_to_paint(program, environment):
    """Milliseconds from starting the program to its painted line."""
    started = time.monotonic_ns()
    child = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment, text=True)
    try:
        for line in child.stdout:
            if line.startswith("HMI-PAINTED "):
                return (int(line.split()[1]) - started) / 1e6
        raise RuntimeError(f"{program} ended without painting")
    finally:
        child.kill()
        child.wait()


def main():
    home = tempfile.mkdtemp(prefix="hmi-bench-startup-")
    try:
        environment = dict(os.environ)
        environment.update({
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "http_proxy": "http://127.0.0.1:9",
            "https_proxy": "http://127.0.0.1:9",
            "no_proxy": "",
        })
        times = {DESIGNER: [], BARE_WINDOW: []}
        for round_number in range(WARM_UP + ROUNDS):
            for program in (DESIGNER, BARE_WINDOW):
                elapsed = time_to_paint(program, environment)
                if round_number >= WARM_UP:
                    times[program].append(elapsed)
        designer = statistics.median(times[DESIGNER])
        bare = statistics.median(times[BARE_WINDOW])
        print(f"designer start to first paint: median {designer:.1f} ms over {ROUNDS} rounds")
        print(f"bare WebKitGTK window, blank page: median {bare:.1f} ms over {ROUNDS} rounds")
        print(f"ratio {designer / bare:.2f} (goal at most 1.3)")
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
