#!/usr/bin/env python3
"""Nothing takes the designer's place in its window. The real program runs
under Xvfb; its page tries to leave for a file's address (where a dropped
file would take it), another origin, two downloads, two of the
application's addresses that are not a page, and about:blank and
about:srcdoc (where a dropped text would take it). The designer must stay
through all of it, and its calls, plug-ins and the program's own commands,
must still answer; its sub-frames still show the documents it writes. At
the end a reload of the designer with unsaved changes must still bring the
question about them, which the test answers with Leave.

usage: navigation_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import Desktop, close_and_time_exit, isolated_environment, page_lines, page_script, report, wait_until  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1:3]
TITLE = "Tesarin HMI Designer"
RESULT = "HMI-E2E-RESULT "
VERSION = {"resolve": "1.0.1"}
PROJECT = '{"screens":[],"plcIp":"127.0.0.1"}'


def answer_unsaved_changes_question(environment, key):
    """Answers the question about unsaved changes with key; gives whether it came."""
    def question():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Unsaved Changes$"], env=environment,
                               capture_output=True, text=True, timeout=60)
        return found.stdout.split()
    if not wait_until(question, 30):
        return False
    subprocess.run(["xdotool", "windowfocus", "--sync", question()[0]], env=environment, timeout=30)
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=environment, timeout=30)
    return True


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-navigation-")
    failures = []

    def expect(name, actual, expected):
        if actual != expected:
            failures.append(f"{name}: expected {expected!r}, got {actual!r}")

    try:
        project_path = os.path.join(work, "dropped.thmi")
        with open(project_path, "w", encoding="utf-8") as project:
            project.write(PROJECT)
        out_path = os.path.join(work, "out.txt")
        with Desktop(isolated_environment(work)) as desktop:
            environment = dict(desktop.environment)
            environment["HMI_E2E_SCRIPT"] = page_script(os.path.join(work, "navigation.js"), ["page_tools.js", "navigation.js"],
                                                        {"@PROJECT_PATH@": project_path})
            with open(out_path, "w") as out, open(os.path.join(work, "err.txt"), "w") as err:
                program = subprocess.Popen([TEST_PROGRAM], env=environment, stdout=out, stderr=err)
            try:
                wait_until(lambda: page_lines(out_path), 150)
                lines = page_lines(out_path)
                results = json.loads(lines[0][len(RESULT):]) if lines and lines[0].startswith(RESULT) else {}
                if "address" not in results:
                    failures.append(f"the pages shown reported {[line[:300] for line in lines]}")
                # The reload the page asks for at the end asks about its unsaved changes first.
                expect("reloading with unsaved changes asks first", answer_unsaved_changes_question(environment, "alt+l"), True)
                wait_until(lambda: len(page_lines(out_path)) >= 2, 60)
                reloaded = page_lines(out_path)[1:]
                expect("only the designer itself was loaded again, once", [json.loads(line[len(RESULT):]) for line in reloaded],
                       [{"reloaded": True, "version": VERSION}])
                status, _ = close_and_time_exit(program, CLOSE_WINDOW, TITLE, environment, 15)
                expect("closing the reloaded, untouched designer ends the program", status, 0)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    expect("the designer's page reported", (results.get("address") or "").startswith("hmi://localhost/index.html"), True)
    for attempt in ("fileAddress", "otherOrigin", "firstDownload", "secondDownload", "firstAsset", "secondAsset", "blankDocument",
                    "srcdocDocument", "blankLink", "blankAfterSubFrames"):
        expect(f"{attempt}: the designer stays and its calls answer", results.get(attempt), {"stayed": True, "version": VERSION})
    expect("sub-frames still show the documents the page writes", results.get("subFrames"), {
        "written": "written by the page", "blankAgain": "about:blank", "sandboxedLoaded": True, "sandboxedLoadedAgain": True,
        "lastLoaded": True})
    expect("at the end the designer's calls answer", results.get("afterAll"), {"version": VERSION, "load": {"resolve": PROJECT}})
    expect("a deep link left unsaved changes", results.get("unsavedBeforeReload"), True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
