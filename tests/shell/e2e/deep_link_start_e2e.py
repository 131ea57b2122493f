#!/usr/bin/env python3
"""A link of the program's scheme that starts the program reaches the
designer. The system opens the link before the page has loaded, so the
shell must keep it until the page listens for links. The real program runs
under Xvfb, started with the link as its argument, as a desktop entry's
Exec line starts it.

usage: deep_link_start_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import Desktop, close_leaving_unsaved_changes, isolated_environment, page_lines, page_script, report, wait_until  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1:3]
RESULT = "HMI-E2E-RESULT "
LINK = "tesarin-hmi://open?scada=http%3A%2F%2F127.0.0.1%3A8082"


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-deep-link-")
    failures = []
    results = {}
    try:
        out_path = os.path.join(work, "out.txt")
        with Desktop(isolated_environment(work)) as desktop:
            environment = dict(desktop.environment)
            environment["HMI_E2E_SCRIPT"] = page_script(os.path.join(work, "deep_link_start.js"), ["page_tools.js", "deep_link_start.js"])
            with open(out_path, "w") as out, open(os.path.join(work, "err.txt"), "w") as err:
                program = subprocess.Popen([TEST_PROGRAM, LINK], env=environment, stdout=out, stderr=err)
            try:
                wait_until(lambda: page_lines(out_path), 120)
                lines = page_lines(out_path)
                if lines and lines[0].startswith(RESULT):
                    results = json.loads(lines[0][len(RESULT):])
                else:
                    failures.append(f"the page reported {[line[:300] for line in lines]}")
                status = close_leaving_unsaved_changes(program, CLOSE_WINDOW, environment, 15)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if results.get("unsavedChanges") is not True:
        failures.append(f"the starting link left no unsaved changes: {results!r}")
    if results.get("scadaAddress") != "http://127.0.0.1:8082":
        failures.append(f"the SCADA address: expected 'http://127.0.0.1:8082', got {results.get('scadaAddress')!r}")
    if status != 0:
        failures.append(f"closing the window: expected status 0, got {status!r}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
