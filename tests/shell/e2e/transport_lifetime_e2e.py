#!/usr/bin/env python3
"""The top frame's calls reach the shell for the page's whole life. The
real program runs under Xvfb; after each load the page calls the shell
through the real transport right away, after idle time, after the
collector ran and after a sub-frame tried its own handler, and then
reloads. Every call of the top frame must answer, on both pages; the
sub-frame's must stay refused.

usage: transport_lifetime_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import Desktop, close_leaving_unsaved_changes, isolated_environment, page_lines, page_script, report, wait_until  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1], sys.argv[2]
RESULT = "HMI-E2E-RESULT "
VERSION = {"resolve": "1.0.1"}
REFUSED = {"reject": "Command plugin:app|version not allowed"}
# Each page idles and collects for several seconds; a loaded machine is slow.
RESULT_WAIT_SECONDS = 150


def expected_page(name, silent_device_port):
    expected = {
        "page": name,
        "afterLoad": VERSION,
        "afterIdle": VERSION,
        "collected": True,
        "afterCollection": VERSION,
        "subFrame": REFUSED,
        "collectedAgain": True,
        "afterSubFrame": VERSION,
        "subFrameAfterCollection": REFUSED,
        "ownCommand": "page",
        "echoes": [{"ownEventId": True, "payload": {"page": name}}],
    }
    if name == "first":
        expected["collectedDuringDeploy"] = True
        expected["silentDeviceDeploy"] = {"reject": f"error sending request for url (http://127.0.0.1:{silent_device_port}/api/deploy)"}
    if name == "reloaded":
        expected["deepLinkTaken"] = True
    return expected


def page_results(out_path):
    lines = page_lines(out_path)
    return [json.loads(line[len(RESULT):]) if line.startswith(RESULT) else line for line in lines]


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-transport-")
    # A device that takes the connection and never answers: the deploy's
    # answer comes only with its time-out, long after the call.
    silent_device = socket.socket()
    silent_device.bind(("127.0.0.1", 0))
    silent_device.listen(4)
    silent_device_port = silent_device.getsockname()[1]
    try:
        out_path = os.path.join(work, "out.txt")
        with Desktop(isolated_environment(work, direct_hosts="127.0.0.1")) as desktop:
            environment = dict(desktop.environment)
            environment["HMI_E2E_SCRIPT"] = page_script(os.path.join(work, "transport_lifetime.js"), ["page_tools.js", "transport_lifetime.js"],
                                                        {"@SILENT_DEVICE_PORT@": str(silent_device_port)})
            with open(out_path, "w") as out, open(os.path.join(work, "err.txt"), "w") as err:
                program = subprocess.Popen([TEST_PROGRAM], env=environment, stdout=out, stderr=err)
            try:
                wait_until(lambda: len(page_results(out_path)) >= 2, RESULT_WAIT_SECONDS)
                results = page_results(out_path)
                # The deep link left the project with unsaved changes.
                status = close_leaving_unsaved_changes(program, CLOSE_WINDOW, environment, 15)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
    finally:
        silent_device.close()
        shutil.rmtree(work, ignore_errors=True)

    failures = []
    expected = [expected_page("first", silent_device_port), expected_page("reloaded", silent_device_port)]
    for index, want in enumerate(expected):
        got = results[index] if index < len(results) else None
        if not isinstance(got, dict):
            failures.append(f"page {want['page']}: no result, got {got!r}")
            continue
        for key, value in want.items():
            if got.get(key) != value:
                failures.append(f"page {want['page']}, {key}: expected {value!r}, got {got.get(key)!r}")
    if status != 0:
        failures.append(f"closing the window: expected status 0, got {status!r}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
