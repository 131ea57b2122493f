#!/usr/bin/env python3
"""Nothing takes the designer's place in its window. The real program runs
under Xvfb; its page tries to leave for a file's address, another origin,
two downloads and two of the application's addresses that are not a page,
and then a file is dropped on the window with the mouse, dragged from a
window of its own as from a file manager. The designer must stay through
all of it, and its calls, plug-ins and the program's own commands, must
still answer.

usage: navigation_e2e.py TEST_PROGRAM CLOSE_WINDOW DRAG_SOURCE"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import Desktop, close_and_time_exit, isolated_environment, page_script, wait_until  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW, DRAG_SOURCE = sys.argv[1:4]
TITLE = "Tesarin HMI Designer"
RESULT = "HMI-E2E-RESULT "
VERSION = {"resolve": "1.0.1"}
PROJECT = '{"screens":[],"plcIp":"127.0.0.1"}'


def page_lines(out_path):
    with open(out_path, encoding="utf-8", errors="replace") as out:
        return [line for line in out.read().splitlines() if line.startswith("HMI-E2E")]


def heartbeat(path):
    try:
        with open(path, encoding="utf-8") as text:
            beat = json.load(text)
    except (OSError, ValueError):
        return None
    return beat if time.time() * 1000 - beat["at"] < 3000 else None


def drop_file(environment, project_path):
    """Drags the file from a window of its own onto the designer's toolbar,
    which takes no drop, as a person drops a file on the window."""
    source = subprocess.Popen([DRAG_SOURCE, project_path, "1150", "650"], env=environment)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^hmi-drag-source$"], env=environment,
                       capture_output=True, timeout=60, check=True)
        time.sleep(0.5)
        start_x, start_y, end_x, end_y = 1250, 750, 640, 22
        subprocess.run(["xdotool", "mousemove", "--sync", str(start_x), str(start_y), "mousedown", "1"], env=environment, check=True)
        for step in range(1, 31):
            subprocess.run(["xdotool", "mousemove", str(start_x + (end_x - start_x) * step // 30),
                            str(start_y + (end_y - start_y) * step // 30)], env=environment, check=True)
            time.sleep(0.03)
        time.sleep(0.5)
        subprocess.run(["xdotool", "mousemove", str(end_x + 1), str(end_y), "mouseup", "1"], env=environment, check=True)
    finally:
        time.sleep(3)
        source.kill()
        source.wait()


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
        heartbeat_path = os.path.join(work, "heartbeat.json")
        out_path = os.path.join(work, "out.txt")
        with Desktop(isolated_environment(work)) as desktop:
            environment = dict(desktop.environment)
            environment["HMI_E2E_SCRIPT"] = page_script(os.path.join(work, "navigation.js"), ["page_tools.js", "navigation.js"],
                                                        {"@PROJECT_PATH@": project_path, "@HEARTBEAT_PATH@": heartbeat_path})
            with open(out_path, "w") as out, open(os.path.join(work, "err.txt"), "w") as err:
                program = subprocess.Popen([TEST_PROGRAM], env=environment, stdout=out, stderr=err)
            try:
                wait_until(lambda: page_lines(out_path), 150)
                lines = page_lines(out_path)
                results = json.loads(lines[0][len(RESULT):]) if lines and lines[0].startswith(RESULT) else {}
                if "address" not in results:
                    failures.append(f"the pages shown reported {[line[:300] for line in lines]}")
                if wait_until(lambda: heartbeat(heartbeat_path), 20):
                    drop_file(environment, project_path)
                    beat = heartbeat(heartbeat_path)
                    expect("after the drop the designer is still there", beat and beat["address"], results.get("address"))
                expect("no other page was loaded in the window", len(page_lines(out_path)), 1)
                status, _ = close_and_time_exit(program, CLOSE_WINDOW, TITLE, environment, 15)
                expect("closing the untouched designer ends the program", status, 0)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    expect("the designer's page reported", (results.get("address") or "").startswith("hmi://localhost/index.html"), True)
    for attempt in ("fileAddress", "otherOrigin", "firstDownload", "secondDownload", "firstAsset", "secondAsset"):
        expect(f"{attempt}: the designer stays and its calls answer", results.get(attempt), {"stayed": True, "version": VERSION})
    expect("a collection ran", results.get("collected"), True)
    expect("at the end the designer's calls answer", results.get("afterAll"), {"version": VERSION, "load": {"resolve": PROJECT}})
    for failure in failures:
        print("FAIL", failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
