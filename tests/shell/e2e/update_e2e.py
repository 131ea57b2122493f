#!/usr/bin/env python3
"""The real program against an update server that misbehaves: a check
answer without end, a download that stalls, and a download the page
cancels by closing the update. Each call ends with its own error within
its bound, and nothing is left beside the program or installed over it.

The update host is an HTTPS server on loopback with a certificate made
here; the test build of the program is pointed at it.

usage: update_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import (DESIGNER_TITLE, Desktop, LoopbackHost, close_and_time_exit, http_answer, isolated_environment,  # noqa: E402
                         make_certificate, page_lines, page_script, private_program, report, wait_until)

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1], sys.argv[2]
RESULT = "HMI-E2E-RESULT "
PAGE_WAIT_SECONDS = 150
PIECE = b"x" * 65536


def release_record(base_url):
    return json.dumps({"version": "1.2.0", "notes": "Faster export", "url": base_url + "/archive",
                       "signature": "never checked: no download here ends"}).encode()


def endless(connection, head):
    connection.sendall(head)
    while True:
        connection.sendall(PIECE)


def endless_check(host, path, connection):
    if path.startswith("/update/"):
        endless(connection, b"HTTP/1.1 200 X\r\nConnection: close\r\n\r\n{\"version\":\"1.2.0\",\"notes\":\"")


def stalled_download(host, path, connection):
    if path.startswith("/update/"):
        connection.sendall(http_answer(200, release_record(host.base_url)))
    elif path == "/archive":
        connection.sendall(http_answer(200, PIECE, length=100_000_000))
        host.stopping.wait()


# (name, what the host does, the page's case, the error, the most seconds)
CASES = [
    ("an endless check answer", endless_check, "check", "the update server's answer is larger than 64 KiB", 10),
    ("a download that stalls", stalled_download, "download", "the download made no progress for 30 s", 40),
    ("a download the page cancels", stalled_download, "cancel", "the update download was cancelled", 3),
]


def left_beside_the_program(program):
    folder, name = os.path.split(os.path.abspath(program))
    return [entry for entry in os.listdir(folder) if entry.startswith(f".{name}.update-")]


def run_case(program_path, work, desktop, tls, name, answer, page_case):
    """The page's result of one start of the program, or a failure text."""
    host = LoopbackHost(lambda path, connection: answer(host, path, connection), tls)
    host.base_url = f"https://127.0.0.1:{host.port}"
    environment = dict(desktop.environment)
    environment.update({
        "HMI_E2E_SCRIPT": page_script(os.path.join(work, "update.js"), ["update.js"], {"@CASE@": page_case}),
        "HMI_E2E_UPDATE_ENDPOINT": host.base_url + "/update/{{target}}/{{arch}}/{{current_version}}",
        "HMI_E2E_UPDATE_CERTIFICATE": os.path.join(work, "certificate.pem"),
    })
    out_path = os.path.join(work, f"{name}.out")
    with open(out_path, "w") as out, open(os.path.join(work, f"{name}.err"), "w") as err:
        program = subprocess.Popen([program_path], env=environment, stdout=out, stderr=err)
    try:
        if not wait_until(lambda: page_lines(out_path), PAGE_WAIT_SECONDS):
            return None, "the page never reported"
        line = page_lines(out_path)[0]
        # Closed as a user would close it, so a download still running ends
        # as the program's own shutdown ends it.
        status, _ = close_and_time_exit(program, CLOSE_WINDOW, DESIGNER_TITLE, environment, 15)
        closing = None if status == 0 else f"closing the window: expected status 0, got {status!r}"
        if not line.startswith(RESULT):
            return None, f"the page reported {line[:300]!r}"
        return json.loads(line[len(RESULT):]), closing
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        host.stop()


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-update-")
    failures = []
    try:
        tls = make_certificate(work)
        # The program updates itself in place, so it runs from the test's
        # folder, where nothing else is written beside it.
        program = private_program(TEST_PROGRAM, work)
        with open(program, "rb") as program_file:
            program_before = program_file.read()
        with Desktop(isolated_environment(work, direct_hosts="127.0.0.1")) as desktop:
            for name, answer, page_case, error, most_seconds in CASES:
                result, failure = run_case(program, work, desktop, tls, name.replace(" ", "-"), answer, page_case)
                if failure:
                    failures.append(f"{name}: {failure}")
                if result is None:
                    continue
                if result.get("reject") != error:
                    failures.append(f"{name}: expected the error {error!r}, got {result!r}")
                elif result["seconds"] > most_seconds:
                    failures.append(f"{name}: answered after {result['seconds']} s, more than {most_seconds} s")
                if left_beside_the_program(program):
                    failures.append(f"{name}: left {left_beside_the_program(program)!r} beside the program")
        with open(program, "rb") as program_file:
            if program_file.read() != program_before:
                failures.append("the program file was replaced")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
