#!/usr/bin/env python3
"""Starts the real program under Xvfb with a session bus of its own, lets
the page call the shell through the real transport, opens two URLs with a
second start of the program, checks every answer, and keeps a screenshot of
the window.

Last it closes the window as a window manager would and checks that the
program then ends by itself.

usage: run_e2e.py PROGRAM CLOSE_WINDOW SCREENSHOT"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM, CLOSE_WINDOW, SCREENSHOT = sys.argv[1], sys.argv[2], sys.argv[3]
HERE = os.path.dirname(os.path.abspath(__file__))
DEEP_LINK = "tesarin-hmi://open?scada=http%3A%2F%2F127.0.0.1%3A8081"


def harness_script(work, project_path):
    """The shell command run inside xvfb-run and dbus-run-session."""
    return f"""
"{PROGRAM}" > "{work}/out.txt" 2> "{work}/err.txt" &
pid=$!
for i in $(seq 1 600); do [ -f "{work}/ready" ] && break; sleep 0.1; done
"{PROGRAM}" "{DEEP_LINK}" "https://127.0.0.1/not-ours" "{DEEP_LINK}&second=1"
for i in $(seq 1 250); do grep -q HMI-E2E "{work}/out.txt" && break; sleep 0.1; done
command -v import > /dev/null && import -window root "{SCREENSHOT}"
"{CLOSE_WINDOW}" "Tesarin HMI Designer" > "{work}/close.txt" 2>&1
for i in $(seq 1 100); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
if kill -0 $pid 2> /dev/null; then
  echo running > "{work}/after-close.txt"
  kill $pid
  wait $pid
else
  wait $pid
  echo "exited $?" > "{work}/after-close.txt"
fi
"""


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-")
    try:
        project_path = os.path.join(work, "project.thmi")
        with open(project_path, "w", encoding="utf-8") as project:
            project.write('{"screens":[],"plcIp":"127.0.0.1"}')
        with open(os.path.join(HERE, "page_calls.js"), encoding="utf-8") as source:
            script = source.read().replace("@PROJECT_PATH@", project_path).replace("@READY_PATH@", os.path.join(work, "ready"))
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
        with open(os.path.join(work, "after-close.txt"), encoding="utf-8") as after:
            results["afterClose"] = after.read().strip()
        return check(results, project_path)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check(results, project_path):
    failures = []
    checks = []

    def expect(name, actual, expected):
        checks.append(name)
        if actual != expected:
            failures.append(f"{name}: expected {expected!r}, got {actual!r}")

    expect("listen answers an event id", isinstance(results["listen"].get("resolve"), int), True)
    expect("load_project_data", results["load"], {"resolve": '{"screens":[],"plcIp":"127.0.0.1"}'})
    expect("bad arguments are rejected", "reject" in results["badArgs"], True)
    expect("unknown command", results["unknown"], {"reject": "Command no_such_command not found"})
    expect("fs is granted to no window", results["fs"], {"reject": "Command plugin:fs|read_text_file not allowed"})
    expect("deep-link commands are refused", results["deepLinkCommand"], {"reject": "Command plugin:deep-link|get_current not allowed"})
    expect("app version", results["version"], {"resolve": "1.0.1"})
    expect("granted but unimplemented", results["menu"], {"reject": "Command plugin:menu|new not found"})
    expect("emit", results["emit"], {"resolve": None})
    exported = results["exported"].get("resolve")
    expect("export_hmi answers the runtime page", isinstance(exported, str) and exported.startswith("<!DOCTYPE html>"), True)
    expect("an inline script does not run", results["inlineScriptRan"], False)
    # WebKit names the directive script-src-elem, which the policy's
    # script-src stands in for.
    expect("the policy refused it", [v.startswith("script-src") for v in results["violations"]], [True])
    expect("closing the window ends the program", results["afterClose"], "exited 0")
    for frame in ("preview", "blank"):
        expect(f"the {frame} sub-frame cannot read the version", results["subFrames"][frame]["version"],
               {"reject": "Command plugin:app|version not allowed"})
        expect(f"the {frame} sub-frame cannot end the program", results["subFrames"][frame]["exit"],
               {"reject": "Command plugin:process|exit not allowed"})
    expect("the top frame's wrapper shows no secret", results["wrapperShowsSecret"], False)
    expect("the designer page rendered", results["title"] is not None and "Tesarin HMI" in results["title"], True)

    # Event ids are the shell's to hand out (the page's own listeners take
    # some first), so each delivery is checked against the id its listen gave.
    def deliveries(handler, event_id):
        return [(d["message"]["event"], d["message"]["id"] == event_id, d["message"]["payload"])
                for d in results["delivered"] if d["id"] == handler]

    echo_id = results["listenEcho"].get("resolve")
    expect("emitted event delivered", deliveries(9002, echo_id), [("e2e-echo", True, {"n": 1})])
    deep_link_id = results["listen"].get("resolve")
    expect("deep-link events, one per URL of our scheme, in order", deliveries(9001, deep_link_id), [
        ("deep-link", True, DEEP_LINK),
        ("deep-link", True, DEEP_LINK + "&second=1"),
    ])

    for failure in failures:
        print("FAIL", failure)
    print(f"{len(checks) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
