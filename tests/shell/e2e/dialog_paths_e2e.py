#!/usr/bin/env python3
"""A file whose name is not UTF-8 cannot end the program. The real program
runs under Xvfb with its working folder named in Latin-1, as folders from
older systems and archives are; the user opens a project in it through the
native "Open Project" dialog and saves into it through the native "Save
Project" dialog, with the mouse and the keyboard. Both are refused with a
notice that names the file, nothing is written, and the program runs on.

usage: dialog_paths_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import os
import shutil
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import DesignerWindow, Desktop, Failed, isolated_environment, report, shows_notice  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1:3]
FOLDER = b"Anlage-M\xfcnchen"
SHOWN_FOLDER = "Anlage-M\ufffdnchen"
REFUSAL = " cannot be used: its name is not valid UTF-8"


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-dialog-paths-")
    plants = os.path.join(work, "plants")
    os.mkdir(plants)
    folder = os.path.join(os.fsencode(plants), FOLDER)
    os.mkdir(folder)
    with open(os.path.join(folder, b"line.thmi"), "w", encoding="utf-8") as project:
        project.write('{"screens":[],"plcIp":"127.0.0.1"}')
    shown = os.path.join(plants, SHOWN_FOLDER)
    failures = []
    designer = None
    try:
        with Desktop(isolated_environment(work)) as desktop:
            try:
                designer = DesignerWindow(TEST_PROGRAM, CLOSE_WINDOW, desktop.environment, work, "latin1", cwd=folder)
                # The open dialog starts with the recent files: the user
                # types the parent folder's path, then walks into the folder
                # and picks the file with the arrow key and Return, each
                # once the list shows it (GTK names a folder whose name is
                # not UTF-8 with replacement characters and a note).
                designer.click(designer.view()["buttons"]["Open"])
                designer.answer_file_dialog("Open Project", plants + "/", location_key="ctrl+l", closes=False)
                for name, step in ((SHOWN_FOLDER, "enter the folder"), ("line.thmi", "pick the file")):
                    def row(look, name=name):
                        return next((row for row in look["rows"] if row["name"].startswith(name)), None)
                    designer.expect_chooser("Open Project", f"{name} in the list, to {step}", lambda look: row(look) is not None)
                    designer.key("Down")
                    designer.expect_chooser("Open Project", f"{name} selected in the focused list, to {step}",
                                            lambda look: look["focused"] == "table" and (row(look) or {}).get("selected"))
                    designer.key("Return")
                designer.expect("the refused open", lambda v: shows_notice(v, f"Load failed: {shown}/line.thmi{REFUSAL}"))
                # The save dialog offers the default name in the working
                # folder, and the user takes it.
                designer.click(designer.view()["buttons"]["Save"])
                designer.answer_file_dialog("Save Project")
                designer.expect("the refused save", lambda v: shows_notice(v, f"Save failed: {shown}/hmi-project.thmi{REFUSAL}"))
                if os.listdir(folder) != [b"line.thmi"]:
                    failures.append(f"the folder holds {os.listdir(folder)}")
                designer.close_window()
                status = designer.wait_for_exit(15)
                if status != 0:
                    failures.append(f"closing the window: expected status 0, got {status!r}")
            except (Failed, OSError, KeyError, IndexError) as failure:
                failures.append(f"{type(failure).__name__}: {failure}")
            finally:
                if designer:
                    designer.stop()
                    if failures:
                        sys.stderr.write(designer.error_output())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
