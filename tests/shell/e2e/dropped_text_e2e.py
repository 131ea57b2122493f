#!/usr/bin/env python3
"""A text dropped on the designer from another program does not take the
designer's place. The real program runs under Xvfb; the texts about:blank
and about:srcdoc are dragged with the mouse from a window of another
program and dropped on the clean designer, outside the canvas, as a user
might by mistake. The designer must stay as it was (no new page load, no
question), and keep working: a gauge dragged from the palette afterwards
lands on the canvas, which also shows that both drops were handled before,
and closing the window then asks about the unsaved gauge as it always does.

usage: dropped_text_e2e.py TEST_PROGRAM CLOSE_WINDOW DRAG_TEXT_SOURCE"""

import os
import shutil
import subprocess
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import DesignerWindow, Desktop, Failed, close_leaving_unsaved_changes, isolated_environment, report  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW, DRAG_TEXT_SOURCE = sys.argv[1:4]
TEXTS = ["about:blank", "about:srcdoc"]
# Below the designer's window, which takes the screen's top-left 1280 x 800.
SOURCE_PLACE = (1000, 800)
# A page point outside the canvas: the properties panel, which shows no
# field while nothing is selected.
DROP_POINT = (1180, 600)


def drop_text(designer, text, sources):
    """Drags text from a window of another program onto the designer. The
    program stays until the test ends, since the drop asks it for the text
    after the button is released."""
    title = f"Drag {text}"
    sources.append(subprocess.Popen([DRAG_TEXT_SOURCE, title, text], env=designer.environment))
    window = designer.find_window(title)
    designer.xdotool("windowmove", "--sync", window, *(str(value) for value in SOURCE_PLACE))
    geometry = dict(line.split("=") for line in designer.xdotool_output("getwindowgeometry", "--shell", window).split())
    centre = {"x": int(geometry["X"]) + int(geometry["WIDTH"]) // 2 - designer.origin[0],
              "y": int(geometry["Y"]) + int(geometry["HEIGHT"]) // 2 - designer.origin[1]}
    designer.drag(centre, *DROP_POINT)


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-dropped-text-")
    failures = []
    designer = None
    sources = []
    try:
        with Desktop(isolated_environment(work)) as desktop:
            try:
                designer = DesignerWindow(TEST_PROGRAM, CLOSE_WINDOW, desktop.environment, work, "drop")
                view = designer.view()
                for text in TEXTS:
                    drop_text(designer, text, sources)
                designer.drag(view["palette"]["Gauge"], view["canvas"]["x"], view["canvas"]["y"])
                after = designer.expect("the gauge dropped after the texts", lambda v: len(v["widgets"]) == 1, 30)
                if after["loadId"] != view["loadId"]:
                    failures.append("a dropped text replaced the designer's page")
                if designer.dialogs():
                    failures.append("a dropped text made the program ask a question")
                # The refused drops leave the window's own question in place.
                status = close_leaving_unsaved_changes(designer.process, CLOSE_WINDOW, designer.environment, 15)
                if status != 0:
                    failures.append(f"closing with the unsaved gauge, leaving it: expected status 0, got {status!r}")
            except (Failed, subprocess.SubprocessError, OSError, KeyError, IndexError, TypeError) as failure:
                failures.append(f"{type(failure).__name__}: {failure}")
            finally:
                for source in sources:
                    source.kill()
                    source.wait()
                if designer:
                    designer.stop()
                    if failures:
                        sys.stderr.write(designer.error_output())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
