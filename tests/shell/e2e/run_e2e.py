#!/usr/bin/env python3
"""Starts the real program under Xvfb with a session bus of its own, lets
the page call the shell through the real transport, opens two URLs with a
second start of the program, checks every answer, and keeps a screenshot of
the window.

Then it closes the window as a window manager would. The deep links have
left the project with unsaved changes, so the program must ask first: the
harness answers "stay" and the program must keep running, then closes again,
answers "leave", and the program must end with status 0. A second start
whose project stays untouched reloads its page, and closing its window must
end it at once, without a question.

usage: run_e2e.py PROGRAM CLOSE_WINDOW SCREENSHOT"""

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
from e2e_harness import Desktop, isolated_environment  # noqa: E402

PROGRAM, CLOSE_WINDOW, SCREENSHOT = sys.argv[1], sys.argv[2], sys.argv[3]
HERE = os.path.dirname(os.path.abspath(__file__))
DEEP_LINK = "tesarin-hmi://open?scada=http%3A%2F%2F127.0.0.1%3A8081"


QUESTION_TITLE = "^Unsaved Changes$"


def harness_script(work, clean_script_path):
    """The shell command run on the test's own desktop. Each step of
    closing writes one line to close.txt (clean-close.txt for the second
    start), which check() compares as a whole."""
    return f"""
# The question's window, looked for again and again for up to ten seconds:
# xdotool's own waiting search can end in an error instead of waiting on.
question() {{
  for i in $(seq 1 100); do
    xdotool search --onlyvisible --name "{QUESTION_TITLE}" 2> /dev/null | head -n 1 | grep . && return
    sleep 0.1
  done
}}
# Answers the question with a button's mnemonic key, typed into its window.
answer() {{ xdotool windowfocus --sync "$1" && xdotool key --clearmodifiers "$2"; }}
# Waits for the program to end and tells how; one that does not is killed.
outcome() {{
  for i in $(seq 1 $2); do kill -0 $1 2> /dev/null || break; sleep 0.1; done
  if kill -0 $1 2> /dev/null; then
    xdotool search --onlyvisible --name "{QUESTION_TITLE}" > /dev/null 2>&1 && echo "asked"
    echo running
    kill $1
    wait $1
  else
    wait $1
    echo "exited $?"
  fi
}}

"{PROGRAM}" > "{work}/out.txt" 2> "{work}/err.txt" &
pid=$!
for i in $(seq 1 600); do [ -f "{work}/ready" ] && break; sleep 0.1; done
"{PROGRAM}" "{DEEP_LINK}" "https://127.0.0.1/not-ours" "{DEEP_LINK}&second=1"
for i in $(seq 1 250); do grep -q HMI-E2E "{work}/out.txt" && break; sleep 0.1; done
command -v import > /dev/null && import -window root "{SCREENSHOT}"
{{
  "{CLOSE_WINDOW}" "Tesarin HMI Designer"
  window=$(question)
  if [ -n "$window" ]; then
    echo asked
    answer "$window" alt+s
    # The question goes once answered; then the program must still run a
    # second later, which is what "stay" means: that second is the test.
    for i in $(seq 1 100); do xdotool search --onlyvisible --name "{QUESTION_TITLE}" > /dev/null 2>&1 || break; sleep 0.1; done
    xdotool search --onlyvisible --name "{QUESTION_TITLE}" > /dev/null 2>&1 && echo "still asking"
    sleep 1
    kill -0 $pid 2> /dev/null && echo "running after stay"
    "{CLOSE_WINDOW}" "Tesarin HMI Designer"
    window=$(question)
    [ -n "$window" ] && echo asked && answer "$window" alt+l
  fi
  outcome $pid 100
}} > "{work}/close.txt" 2>&1

HMI_E2E_SCRIPT="{clean_script_path}" "{PROGRAM}" > "{work}/clean-out.txt" 2> "{work}/clean-err.txt" &
pid=$!
for i in $(seq 1 300); do [ "$(grep -c HMI-E2E "{work}/clean-out.txt")" -ge 2 ] && break; sleep 0.1; done
{{
  "{CLOSE_WINDOW}" "Tesarin HMI Designer"
  outcome $pid 50
}} > "{work}/clean-close.txt" 2>&1
"""


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-")
    try:
        project_path = os.path.join(work, "project.thmi")
        with open(project_path, "w", encoding="utf-8") as project:
            project.write('{"screens":[],"plcIp":"127.0.0.1"}')
        clean_script_path = os.path.join(HERE, "reload_and_close.js")
        with open(os.path.join(HERE, "page_calls.js"), encoding="utf-8") as source:
            script = (source.read().replace("@PROJECT_PATH@", project_path).replace("@READY_PATH@", os.path.join(work, "ready"))
                      .replace("@SUB_FRAME_SAVE_PATH@", os.path.join(work, "sub-frame-save.txt")))
        script_path = os.path.join(work, "page_calls.js")
        with open(script_path, "w", encoding="utf-8") as target:
            target.write(script)

        # Everything the program and the desktop write goes to the test's
        # own folder, and nothing may leave the machine. The desktop's
        # screen takes the first free display number as it starts, so
        # tests running at the same time never share one.
        with Desktop(isolated_environment(work)) as desktop:
            environment = dict(desktop.environment, HMI_E2E_SCRIPT=script_path)
            subprocess.run(["bash", "-c", harness_script(work, clean_script_path)], env=environment, timeout=120, check=False)

        with open(os.path.join(work, "out.txt"), encoding="utf-8", errors="replace") as out:
            lines = [line for line in out.read().splitlines() if line.startswith("HMI-E2E")]
        if not lines or not lines[0].startswith("HMI-E2E-RESULT "):
            with open(os.path.join(work, "err.txt"), encoding="utf-8", errors="replace") as err:
                sys.stderr.write(err.read()[-4000:])
            print("the page's script gave no result:", lines, "closing:", read_lines(os.path.join(work, "close.txt")))
            return 1
        results = json.loads(lines[0][len("HMI-E2E-RESULT "):])
        results["close"] = read_lines(os.path.join(work, "close.txt"))
        results["cleanPages"] = [json.loads(line[len("HMI-E2E-RESULT "):]) if line.startswith("HMI-E2E-RESULT ") else line
                                 for line in read_lines(os.path.join(work, "clean-out.txt")) if line.startswith("HMI-E2E")]
        results["cleanClose"] = read_lines(os.path.join(work, "clean-close.txt"))
        results["subFrameWroteFile"] = os.path.exists(os.path.join(work, "sub-frame-save.txt"))
        return check(results)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return [line for line in text.read().splitlines() if line.strip()]


def check(results):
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
    expect("the asset frame is one of the application's own pages", results["subFrames"]["asset"]["origin"], "hmi:")
    for frame in ("preview", "blank", "asset"):
        for key, command in (("version", "plugin:app|version"), ("exit", "plugin:process|exit"), ("save", "save_project_data"),
                             ("load", "load_project_data"), ("deploy", "deploy_to_rpi5")):
            expect(f"the {frame} sub-frame is refused {command}", results["subFrames"][frame][key],
                   {"reject": f"Command {command} not allowed"})
    expect("no sub-frame wrote a file", results["subFrameWroteFile"], False)
    expect("the top frame's deploy reaches the dispatcher", results["topFrameDeploy"],
           {"reject": "error sending request for url (http://127.0.0.1:9/api/deploy)"})
    expect("the top frame's wrapper shows no secret", results["wrapperShowsSecret"], False)
    expect("the deep links left unsaved changes", results["unsavedChanges"], True)
    expect("closing with unsaved changes asks; stay keeps it running; leave ends it",
           results["close"], ["asked", "running after stay", "asked", "exited 0"])
    expect("the top frame's transport works before and after a reload", results["cleanPages"], [
        {"page": "first", "version": {"resolve": "1.0.1"}},
        {"page": "reloaded", "version": {"resolve": "1.0.1"}, "unsavedChanges": False},
    ])
    expect("closing without unsaved changes ends the program at once", results["cleanClose"], ["exited 0"])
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
