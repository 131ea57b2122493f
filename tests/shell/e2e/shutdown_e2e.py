#!/usr/bin/env python3
"""How the program ends. Without a display it says so on standard error
and exits with status 101. With its window open, closing the window ends
the program with status 0 within a second whatever is still in flight: an
update check whose host never answers, one whose answer comes just after
the close, an update download, a deploy to a device that never answers, a
save into a pipe whose reader never reads (while it waits, the page's other
calls are answered and a save of another file goes through).

The update host is an HTTPS server on loopback with a certificate made
here; the test build of the program is pointed at it.

usage: shutdown_e2e.py TEST_PROGRAM CLOSE_WINDOW PROGRAM"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import (Desktop, LoopbackHost, close_and_time_exit, http_answer, isolated_environment, make_certificate,  # noqa: E402
                         private_program, unused_x_display, wait_until)

TEST_PROGRAM, CLOSE_WINDOW, PROGRAM = sys.argv[1], sys.argv[2], sys.argv[3]
TITLE = "Tesarin HMI Designer"
FAILURE_PREFIX = "error while running the application: "
# Generous for a loaded machine: the page must have loaded and asked.
PAGE_WAIT_SECONDS = 90
# The program ends about 0.2 s after the close. The limit leaves a loaded
# machine room and still fails a program that waits out a time-out (10 s
# for a deploy, 30 s for a check, 600 s for a download).
EXIT_LIMIT_SECONDS = 3.0


def release_record(base_url):
    return json.dumps({"version": "1.2.0", "notes": "Faster export", "pub_date": "2026-12-01T10:00:00Z",
                       "url": base_url + "/archive", "signature": "not checked before the download ends"}).encode()


class UpdateHost:
    """What the update host does with the check, and with the download of
    the archive a release names."""

    def __init__(self, tls, check):
        self.release_check_answer = threading.Event()
        self._check = check
        self.host = LoopbackHost(self.answer, tls)

    def base_url(self):
        return f"https://127.0.0.1:{self.host.port}"

    def answer(self, path, connection):
        if path.startswith("/update/"):
            self._check(self, connection)
        elif path == "/archive":
            # The first piece of a large archive, and then nothing more.
            connection.sendall(http_answer(200, b"\0" * 65536, length=100_000_000))
            self.host.stopping.wait()

    def never(self, connection):
        self.host.stopping.wait()

    def when_released(self, connection):
        self.release_check_answer.wait()
        connection.sendall(http_answer(200, release_record(self.base_url())))

    def at_once(self, connection):
        connection.sendall(http_answer(200, release_record(self.base_url())))

    def no_update(self, connection):
        connection.sendall(http_answer(204, b""))


# The page's own start-up check asks the host; these scripts add what a
# case needs on top, through the real transport.
NOTHING_MORE = "return null;"
DOWNLOAD = """
const call = (cmd, args) => window.webkit.messageHandlers.hmi.postMessage({ cmd, args });
const update = await call('plugin:updater|check', {});
call('plugin:updater|download_and_install', { rid: update.rid, onEvent: 9100 }).catch(() => {});
return update.version;
"""
DEPLOY = """
window.webkit.messageHandlers.hmi.postMessage({ cmd: 'deploy_to_rpi5', args: { ip: '127.0.0.1', port: @PORT@, html: '<p>page</p>' } })
  .catch(() => {});
return null;
"""
# The save holds far more than a pipe does, so it waits on a reader that
# never reads; the report is written by a save of another file.
SAVE_INTO_STUCK_PIPE = """
const call = (cmd, args) => window.webkit.messageHandlers.hmi.postMessage({ cmd, args });
let saveSettled = false;
call('save_project_data', { path: '@PIPE@', data: 'x'.repeat(1 << 20) }).then(
  () => { saveSettled = 'resolved'; },
  (error) => { saveSettled = 'rejected: ' + error.message; },
);
const version = await call('plugin:app|version', {});
await new Promise((resolve) => setTimeout(resolve, 500));
await call('save_project_data', { path: '@REPORT@', data: JSON.stringify({ version, saveSettled }) });
return null;
"""


class StuckPipe:
    """A pipe in work with a reader that holds it open and never reads, and
    the file the page reports to while its save into the pipe waits."""

    def __init__(self, work):
        self.path = os.path.join(work, "stuck-pipe.thmi")
        self.report = os.path.join(work, "while-saving.json")
        os.mkfifo(self.path)
        self.reader = os.open(self.path, os.O_RDONLY | os.O_NONBLOCK)

    def close(self):
        os.close(self.reader)

    def reported(self, update_host, device):
        return os.path.exists(self.report)

    def report_failure(self):
        with open(self.report, encoding="utf-8") as text:
            seen = json.load(text)
        if seen != {"version": "1.0.1", "saveSettled": False}:
            return f"while the save waited the page saw {seen!r}, expected the version answered and the save pending"
        return None


def run_closing_case(program_path, work, desktop, tls, name, check, script, asked, replacements):
    """Starts the test program with the update host answering the check as
    check does and the page running script (with the device's port for
    @PORT@ and each key of replacements replaced by its value), closes the
    window once asked(update_host, device) holds, and gives a failure text
    or None."""
    update_host = UpdateHost(tls, check)
    device = LoopbackHost(lambda path, connection: device.stopping.wait())
    script_path = os.path.join(work, "script.js")
    script = script.replace("@PORT@", str(device.port))
    for key, value in replacements.items():
        script = script.replace(key, value)
    with open(script_path, "w", encoding="utf-8") as file:
        file.write(script)
    environment = dict(desktop.environment)
    environment.update({
        "HMI_E2E_SCRIPT": script_path,
        "HMI_E2E_UPDATE_ENDPOINT": update_host.base_url() + "/update/{{target}}/{{arch}}/{{current_version}}",
        "HMI_E2E_UPDATE_CERTIFICATE": os.path.join(work, "certificate.pem"),
    })
    errors_path = os.path.join(work, f"{name}.err")
    with open(errors_path, "w") as errors:
        program = subprocess.Popen([program_path], env=environment, stdout=subprocess.DEVNULL, stderr=errors)
    try:
        failure = close_when_asked(program, environment, update_host, device, asked)
        if failure:
            with open(errors_path, encoding="utf-8", errors="replace") as errors:
                failure += "; the program wrote: " + repr(errors.read()[-2000:])
        return failure
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        update_host.host.stop()
        device.stop()


def close_when_asked(program, environment, update_host, device, asked):
    """Waits until asked(update_host, device) holds, closes the window, and
    gives a failure text or None."""
    if not wait_until(lambda: asked(update_host, device), PAGE_WAIT_SECONDS):
        return "the program never reached the state to close in"
    # A held check answer is let go just after the close is sent.
    closing = threading.Timer(0.05, update_host.release_check_answer.set)
    closing.start()
    status, seconds = close_and_time_exit(program, CLOSE_WINDOW, TITLE, environment, EXIT_LIMIT_SECONDS)
    closing.join()
    if status == "no window":
        return "there was no window to close"
    if status is None:
        return f"still running {EXIT_LIMIT_SECONDS} s after the close"
    if status != 0:
        return f"exited with status {status} ({seconds:.2f} s after the close)"
    return None


def check_asked(update_host, device):
    return update_host.host.was_asked("/update/")


def closing_cases(work):
    tls = make_certificate(work)
    pipe = StuckPipe(work)
    nothing_to_verify = lambda: None  # noqa: E731
    cases = [
        ("update host never answers", UpdateHost.never, NOTHING_MORE, check_asked, nothing_to_verify),
        ("update answer comes just after the close", UpdateHost.when_released, NOTHING_MORE, check_asked, nothing_to_verify),
        ("update download in progress", UpdateHost.at_once, DOWNLOAD, lambda host, device: host.host.was_asked("/archive"),
         nothing_to_verify),
        ("deploy to a device that never answers", UpdateHost.no_update, DEPLOY, lambda host, device: device.was_asked("/api/deploy"),
         nothing_to_verify),
        ("a save into a pipe whose reader never reads", UpdateHost.no_update, SAVE_INTO_STUCK_PIPE, pipe.reported,
         pipe.report_failure),
    ]
    replacements = {"@PIPE@": pipe.path, "@REPORT@": pipe.report}
    # The download case writes the update beside the program; run from the
    # test's folder, a download cut short leaves nothing where the update
    # test looks.
    program = private_program(TEST_PROGRAM, work)
    outcomes = []
    try:
        with Desktop(isolated_environment(work, direct_hosts="127.0.0.1")) as desktop:
            for name, check, script, asked, verify in cases:
                failure = run_closing_case(program, work, desktop, tls, name.replace(" ", "-"), check, script, asked, replacements)
                outcomes.append((f"closing with {name}", failure or verify()))
    finally:
        pipe.close()
    return outcomes


def no_display_cases(work):
    """Without a display the program ends before its event loop, with one
    line of its own on standard error."""
    cases = [
        ("no display named", {}),
        ("a display nobody serves", {"DISPLAY": unused_x_display()}),
    ]
    outcomes = []
    for name, display in cases:
        environment = isolated_environment(work)
        environment.update(display)
        ran = subprocess.run([PROGRAM], env=environment, capture_output=True, text=True, timeout=60)
        lines = ran.stderr.splitlines()
        failure = None
        if ran.returncode != 101 or len(lines) != 1 or not lines[0].startswith(FAILURE_PREFIX):
            failure = f"expected status 101 and one line {FAILURE_PREFIX!r}…, got status {ran.returncode} and {ran.stderr!r}"
        outcomes.append((f"started with {name}", failure))
    return outcomes


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-shutdown-")
    try:
        outcomes = no_display_cases(work) + closing_cases(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for name, failure in outcomes:
        print("FAIL" if failure else "ok  ", name + (": " + failure if failure else ""))
    return 1 if any(failure for _, failure in outcomes) else 0


if __name__ == "__main__":
    sys.exit(main())
