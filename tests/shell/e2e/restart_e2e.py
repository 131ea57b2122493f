#!/usr/bin/env python3
"""A restart leaves no zombie behind. The real program runs under Xvfb;
its page asks for a restart, which replaces the program's image in place,
and the restarted program's page reports. The old image's web processes
are then children of the new image: once they have ended, the program must
have waited for them, so no zombie child stays, while the new web view's
own processes live on as its children.

usage: restart_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import os
import shutil
import subprocess
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import (DESIGNER_TITLE, Desktop, children_of, close_and_time_exit, isolated_environment, page_lines,  # noqa: E402
                         page_script, report, wait_until, web_processes_of)

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1], sys.argv[2]
RESTARTED = 'HMI-E2E-RESULT "restarted"'
# Two starts of the program on a loaded machine.
PAGE_WAIT_SECONDS = 150
# The old web processes end within moments of the restart.
REAPED_WAIT_SECONDS = 30


def zombies(pid):
    return [child for child, _, state in children_of(pid) if state == "Z"]


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-restart-")
    failures = []
    try:
        out_path = os.path.join(work, "out.txt")
        with Desktop(isolated_environment(work)) as desktop:
            environment = dict(desktop.environment)
            environment["HMI_E2E_SCRIPT"] = page_script(os.path.join(work, "restart.js"), ["restart.js"],
                                                        {"@NOTE_PATH@": os.path.join(work, "restarted.note")})
            with open(out_path, "w") as out, open(os.path.join(work, "err.txt"), "w") as err:
                program = subprocess.Popen([TEST_PROGRAM], env=environment, stdout=out, stderr=err)
            try:
                if not wait_until(lambda: RESTARTED in page_lines(out_path), PAGE_WAIT_SECONDS):
                    failures.append(f"the restarted page never reported; the page said {page_lines(out_path)!r}")
                elif not wait_until(lambda: not zombies(program.pid), REAPED_WAIT_SECONDS):
                    failures.append(f"{REAPED_WAIT_SECONDS} s after the restart the program still has the zombie children "
                                    f"{zombies(program.pid)!r}")
                elif not web_processes_of(program.pid):
                    failures.append("the restarted program has no web process of its own left")
                status, _ = close_and_time_exit(program, CLOSE_WINDOW, DESIGNER_TITLE, environment, 15)
                if status != 0:
                    failures.append(f"closing the restarted program's window: expected status 0, got {status!r}")
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
