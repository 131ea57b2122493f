#!/usr/bin/env python3
"""The window is never a white sheet: from the moment it maps until the
designer has painted, it shows the designer's dark background. The real
program starts under Xvfb; screenshots of its window are taken one after
another from the moment it maps, for a few seconds, and none may be mostly
white.

usage: first_paint_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import Desktop, close_and_time_exit, isolated_environment, visible_window  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1], sys.argv[2]
TITLE = "Tesarin HMI Designer"
WATCH_SECONDS = 4
# A painted designer has a little white text at most; a window still
# waiting for its page is white all over.
MOST_WHITE_SHARE = 0.05


def white_share(environment, window, path):
    """The share of the window's pixels that are white or nearly so."""
    subprocess.run(["import", "-window", window, path], env=environment, check=True, timeout=20)
    # Each pixel becomes 1 where its darkest channel is above 92 %, else 0;
    # the mean is then the white share.
    mean = subprocess.run(["convert", path, "-channel", "RGB", "-separate", "-evaluate-sequence", "min", "-threshold", "92%",
                           "-format", "%[fx:mean]", "info:"], capture_output=True, text=True, check=True, timeout=20).stdout
    return float(mean)


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-first-paint-")
    shares = []
    try:
        with Desktop(isolated_environment(work)) as desktop:
            environment = desktop.environment
            program = subprocess.Popen([TEST_PROGRAM], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = visible_window(environment, TITLE, 60)
                if window is None:
                    print("FAIL the window never mapped")
                    print("0 passed, 1 failed")
                    return 1
                deadline = time.monotonic() + WATCH_SECONDS
                while time.monotonic() < deadline:
                    shares.append(white_share(environment, window, os.path.join(work, f"shot-{len(shares)}.png")))
                close_and_time_exit(program, CLOSE_WINDOW, TITLE, environment, 10)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    white_shots = [f"{share:.0%}" for share in shares if share > MOST_WHITE_SHARE]
    print(f"{len(shares)} screenshots from the moment the window mapped; white share of each:",
          " ".join(f"{share:.0%}" for share in shares))
    if not shares or white_shots:
        print("FAIL the window showed white before the designer painted:", white_shots)
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
