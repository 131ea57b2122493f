#!/usr/bin/env python3
"""Starts the real program under Xvfb with a session bus of its own, lets
the page call the shell through the real transport, opens two URLs with a
second start of the program, checks every answer, and keeps a screenshot of
the window.

usage: run_e2e.py PROGRAM SCREENSHOT"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM, SCREENSHOT = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
DEEP_LINK = "tesarin-hmi://open?scada=http%3A%2F%2F127.0.0.1%3A8081"


def harness_script(work, project_path):
    """The shell command run inside xvfb-run and dbus-run-session."""
    return f"""
"{PROGRAM}" > "{work}/out.txt" 2> "{work}/err.txt" &
pid=$!
sleep 5
"{PROGRAM}" "{DEEP_LINK}" "https://127.0.0.1/not-ours" "{DEEP_LINK}&second=1"
for i in $(seq 1 250); do grep -q HMI-E2E "{work}/out.txt" && break; sleep 0.1; done
command -v import > /dev/null && import -window root "{SCREENSHOT}"
kill $pid
wait $pid
"""


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-")
    try:
        project_path = os.path.join(work, "project.thmi")
        with open(project_path, "w", encoding="utf-8") as project:
            project.write('{"screens":[],"plcIp":"127.0.0.1"}')
        with open(os.path.join(HERE, "page_calls.js"), encoding="utf-8") as source:
            script = source.read().replace("@PROJECT_PATH@", project_path)
        script_path = os.path.join(work, "page_calls.js")
        with open(script_path, "w", encoding="utf-8") as target:
            target.write(script)

        # Everything the program and the desktop write goes to the test's
        # own folder, and nothing may leave the machine.
        environment = dict(os.environ)
        environment.update({
            "HMI_E2E_SCRIPT": script_path,
            "HOME": work,
            "XDG_DATA_HOME": os.path.join(work, "data"),
            "XDG_CONFIG_HOME": os.path.join(work, "config"),
            "XDG_CACHE_HOME": os.path.join(work, "cache"),
            "XDG_RUNTIME_DIR": work,
            "http_proxy": "http://127.0.0.1:9",
            "https_proxy": "http://127.0.0.1:9",
            "HTTPS_PROXY": "http://127.0.0.1:9",
            "no_proxy": "",
            "GTK_USE_PORTAL": "0",
        })
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        subprocess.run(
            ["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", "dbus-run-session", "--", "bash", "-c", harness_script(work, project_path)],
            env=environment, timeout=120, check=False)

        with open(os.path.join(work, "out.txt"), encoding="utf-8", errors="replace") as out:
            lines = [line for line in out.read().splitlines() if line.startswith("HMI-E2E")]
        if not lines or not lines[0].startswith("HMI-E2E-RESULT "):
            with open(os.path.join(work, "err.txt"), encoding="utf-8", errors="replace") as err:
                sys.stderr.write(err.read()[-4000:])
            print("the page's script gave no result:", lines)
            return 1
        results = json.loads(lines[0][len("HMI-E2E-RESULT "):])
        return check(results, project_path)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check(results, project_path):
    failures = []

    def expect(name, actual, expected):
        if actual != expected:
            failures.append(f"{name}: expected {expected!r}, got {actual!r}")

    expect("listen", results["listen"], {"resolve": 1})
    expect("load_project_data", results["load"], {"resolve": '{"screens":[],"plcIp":"127.0.0.1"}'})
    expect("bad arguments are rejected", "reject" in results["badArgs"], True)
    expect("unknown command", results["unknown"], {"reject": "Command no_such_command not found"})
    expect("fs is granted to no window", results["fs"], {"reject": "Command plugin:fs|read_text_file not allowed"})
    expect("deep-link commands are refused", results["deepLinkCommand"], {"reject": "Command plugin:deep-link|get_current not allowed"})
    expect("app version", results["version"], {"resolve": "1.0.1"})
    expect("granted but unimplemented", results["menu"], {"reject": "Command plugin:menu|new not found"})
    expect("emit", results["emit"], {"resolve": None})
    expect("the page rendered", "Tesarin HMI Designer" in results["text"], True)

    echo = [d["message"] for d in results["delivered"] if d["id"] == 9002]
    expect("emitted event delivered", echo, [{"event": "e2e-echo", "id": 2, "payload": {"n": 1}}])
    deep_links = [d["message"] for d in results["delivered"] if d["id"] == 9001]
    expect("deep-link events, one per URL of our scheme, in order", deep_links, [
        {"event": "deep-link", "id": 1, "payload": DEEP_LINK},
        {"event": "deep-link", "id": 1, "payload": DEEP_LINK + "&second=1"},
    ])

    for failure in failures:
        print("FAIL", failure)
    print(f"{12 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
