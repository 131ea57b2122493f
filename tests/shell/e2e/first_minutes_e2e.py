#!/usr/bin/env python3
"""The first minutes of a new user, in the real program: the e2e build under
Xvfb, with the PLC bridge simulator on loopback sending values the whole
time. Everything is done with the mouse and the keyboard through xdotool,
the native dialogs included; the page only reports what it shows.

1. Connect to the bridge, drag three widgets from the palette onto the
   canvas and drag a variable onto one of them; watch its value change.
2. Save through the native "Save Project" dialog, typing the path.
3. Edit, close the window, and leave the unsaved edit behind when asked.
4. Start again, open the file through the native "Open Project" dialog and
   export through the native "Export HMI" dialog.

The files on disk are then checked: the project file holds the project that
was built, the reopened designer shows that same project, and the exported
page is exactly the page `hmi-invoke export_hmi` makes of the project file.

usage: first_minutes_e2e.py TEST_PROGRAM CLOSE_WINDOW HMI_INVOKE NODE PLC_BRIDGE_SIM"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import DesignerWindow, Desktop, Failed, isolated_environment, report, shows_notice, wait_until  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW, HMI_INVOKE, NODE, PLC_BRIDGE_SIM = sys.argv[1:6]
QUESTION = "Unsaved Changes"
WIDGETS = [("Gauge", 200, 150), ("Indicator", 520, 150), ("Text", 200, 380)]
BOUND_VARIABLE = "Motor_Speed"
# The whole run lasts well over a minute even on a quiet machine, where
# the other steps take about half a minute; the values keep coming throughout.
WATCH_SECONDS = 45


class Bridge:
    """The PLC bridge simulator, and a thread-free way to send it values."""

    def __init__(self, environment):
        self.process = subprocess.Popen([NODE, PLC_BRIDGE_SIM, "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, env=environment)
        self.port = int(self.process.stdout.readline().strip())
        self.sent = 0
        self.last_sent = 0

    def send_next_value(self):
        """Sends the bound variable a new value, twice a second at most."""
        if time.monotonic() - self.last_sent < 0.5:
            return
        self.last_sent = time.monotonic()
        self.sent += 1
        body = json.dumps({"name": BOUND_VARIABLE, "value": 1000 + self.sent * 7.5}).encode()
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/control/set", data=body, method="POST")
        with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(request, timeout=5) as answer:
            answer.read()

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def canvas_point(view, x, y):
    """A page point over the canvas, x and y from its top-left corner."""
    canvas = view["canvas"]
    return canvas["x"] - canvas["width"] // 2 + x, canvas["y"] - canvas["height"] // 2 + y


def build_the_first_project(designer, bridge, project_path):
    view = designer.view()
    address = f"127.0.0.1:{bridge.port}"
    designer.click(view["plcAddress"]["box"])
    designer.key("ctrl+a")
    designer.type_text(address)
    designer.expect("the typed PLC address", lambda v: v["plcAddress"]["value"] == address, 10)
    designer.click(view["plcAddress"]["connect"])
    view = designer.expect("the bridge's variables", lambda v: any(row["name"] == BOUND_VARIABLE for row in v["variables"]))

    for count, (label, x, y) in enumerate(WIDGETS, start=1):
        designer.drag(view["palette"][label], *canvas_point(view, x, y))
        view = designer.expect(f"the {label} dropped on the canvas", lambda v, n=count: len(v["widgets"]) == n, 15)

    gauge = view["widgets"][0]
    variable = next(row for row in view["variables"] if row["name"] == BOUND_VARIABLE)
    designer.drag(variable["box"], gauge["box"]["x"], gauge["box"]["y"])
    view = designer.expect("the gauge bound to the variable", lambda v: v["widgets"][0]["binding"] == BOUND_VARIABLE, 15)

    # The values keep coming while the user looks at them, twice a second
    # for WATCH_SECONDS: that time is itself what the test checks (a
    # session of well over a minute with live values), not a wait for a
    # state, so it stays a fixed time.
    shown = set()
    deadline = time.monotonic() + WATCH_SECONDS
    while time.monotonic() < deadline:
        bridge.send_next_value()
        current = designer.view()
        if current:
            shown.add(current["widgets"][0]["text"])
        time.sleep(0.5)
    if len(shown) < 3:
        raise Failed(f"the bound gauge showed {sorted(shown)} while the bridge sent {bridge.sent} values")

    designer.click(designer.view()["buttons"]["Save \u2022"])
    designer.answer_file_dialog("Save Project", project_path)
    designer.expect("the notice that the project was saved", lambda v: shows_notice(v, "Project saved") and not v["dirty"])
    if not os.path.exists(project_path):
        raise Failed(f"the designer said saved, but {project_path} does not exist")

    # An edit the user will not keep.
    view = designer.view()
    designer.drag(view["palette"]["Button"], *canvas_point(view, 520, 380))
    designer.expect("the unsaved button", lambda v: len(v["widgets"]) == 4 and v["dirty"])


def leave_the_unsaved_edit(designer):
    designer.close_window()
    question = designer.find_window(QUESTION)
    designer.xdotool("windowfocus", "--sync", question)
    designer.key("alt+l")
    status = designer.wait_for_exit(15)
    if status != 0:
        raise Failed(f"leaving the unsaved edit: the program ended with {status!r}")


def reopen_and_export(designer, project_path, export_path):
    designer.click(designer.view()["buttons"]["Open"])
    designer.answer_file_dialog("Open Project", project_path, location_key="ctrl+l")
    view = designer.expect("the notice that the project was opened", lambda v: shows_notice(v, f"Opened {project_path}"))
    designer.click(view["buttons"]["Export HTML"])
    designer.answer_file_dialog("Export HMI", export_path)
    view = designer.expect("the notice that the page was exported", lambda v: shows_notice(v, f"Exported to {export_path}"))
    return view


def export_request_of(project):
    """The export request the designer makes of an opened project."""
    request = {"screens": project["screens"], "plcIp": project["plcIp"]}
    if project.get("scadaUrl"):
        request["scadaUrl"] = project["scadaUrl"]
    request["alarms"] = project.get("alarms") or []
    if project.get("accessConfig"):
        request["accessConfig"] = project["accessConfig"]
    if project.get("translations"):
        request["translations"] = project["translations"]
    request["defaultLanguage"] = project.get("defaultLanguage") or "en"
    request["kioskMode"] = bool(project.get("kioskMode"))
    return request


def check_files(project_path, export_path, reopened_view, port):
    failures = []
    with open(project_path, encoding="utf-8") as text:
        project = json.load(text)
    widgets = project["screens"][0]["widgets"]
    if [widget["type"] for widget in widgets] != ["gauge", "indicator", "text"]:
        failures.append(f"the saved widgets: {[widget['type'] for widget in widgets]}")
    if widgets and widgets[0].get("variableName") != BOUND_VARIABLE:
        failures.append(f"the saved gauge is bound to {widgets[0].get('variableName')!r}")
    if project["plcIp"] != f"127.0.0.1:{port}":
        failures.append(f"the saved PLC address: {project['plcIp']!r}")
    shown = [(widget["id"], widget["binding"]) for widget in reopened_view["widgets"]]
    saved = [(widget["id"], widget.get("variableName") or "Not bound") for widget in widgets]
    if shown != saved:
        failures.append(f"the reopened designer shows {shown}, the file holds {saved}")

    invoked = subprocess.run([HMI_INVOKE, "export_hmi"], input=json.dumps({"request": export_request_of(project)}),
                             capture_output=True, text=True, check=True, timeout=60)
    page = json.loads(invoked.stdout).get("resolve")
    with open(export_path, encoding="utf-8") as text:
        exported = text.read()
    if page is None or exported != page:
        failures.append(f"the exported page ({len(exported)} characters) is not the page export_hmi makes of the project file "
                        f"({len(page or '')} characters)")
    return failures


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-first-minutes-")
    project_path = os.path.join(work, "projects", "line-1.thmi")
    export_path = os.path.join(work, "projects", "line-1.html")
    os.makedirs(os.path.dirname(project_path))
    started = time.monotonic()
    failures = []
    designer = None
    try:
        # The bridge on loopback is the one address reached without the
        # dead proxy.
        with Desktop(isolated_environment(work, direct_hosts="127.0.0.1")) as desktop:
            bridge = Bridge(desktop.environment)
            try:
                designer = DesignerWindow(TEST_PROGRAM, CLOSE_WINDOW, desktop.environment, work, "first", bridge.send_next_value)
                build_the_first_project(designer, bridge, project_path)
                leave_the_unsaved_edit(designer)
                designer.stop()
                designer = DesignerWindow(TEST_PROGRAM, CLOSE_WINDOW, desktop.environment, work, "second", bridge.send_next_value)
                reopened = reopen_and_export(designer, project_path, export_path)
                failures += check_files(project_path, export_path, reopened, bridge.port)
                designer.close_window()
                if designer.wait_for_exit(15) != 0:
                    failures.append("closing the reopened, unchanged project did not end the program at once")
            except (Failed, subprocess.SubprocessError, OSError, KeyError, IndexError, TypeError) as failure:
                failures.append(f"{type(failure).__name__}: {failure}")
            finally:
                if designer:
                    designer.stop()
                    if failures:
                        sys.stderr.write(designer.error_output())
                bridge.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    minutes = (time.monotonic() - started) / 60
    print(f"the session lasted {minutes:.1f} minutes")
    if minutes < 1 and not failures:
        failures.append("the session was shorter than a minute")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
