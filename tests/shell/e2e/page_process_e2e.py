#!/usr/bin/env python3
"""No work is lost when the designer's page process dies, or the whole
program. The real program runs under Xvfb and is driven with the mouse and
the keyboard.

1. Drop a widget on the canvas, then kill the page's WebKit web process: the
   designer comes back by itself, says it was restarted, and offers the
   unsaved widget back; yes brings it back, unsaved.
2. Kill the whole program with SIGKILL and start it again: the widget is
   offered back once more; no throws the copy away, and the designer starts
   empty.
3. A third start asks nothing.
4. Kill the web process again and again: after three reloads within a minute
   the program says in a message of its own that the designer keeps
   stopping, and ends once the message is dismissed.

usage: page_process_e2e.py TEST_PROGRAM CLOSE_WINDOW"""

import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile

# The harness is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import DesignerWindow, Desktop, Failed, isolated_environment, report, shows_notice, wait_until  # noqa: E402

TEST_PROGRAM, CLOSE_WINDOW = sys.argv[1:3]
RESTARTED = "The designer was restarted after its page process ended."
KEEPS_STOPPING = "Designer Stopped"
RELOADS_ALLOWED = 3
# Every start of the program, so that none outlives the test.
STARTED = []


class Designer(DesignerWindow):
    """A start of the program that answers the page's yes/no questions (the
    offer of the recovery copy) with the key given, and counts them."""

    def __init__(self, work, environment, name, answer_key):
        self.answer_key = answer_key
        self.questions = 0
        STARTED.append(self)
        super().__init__(TEST_PROGRAM, CLOSE_WINDOW, environment, work, name, while_waiting=self.answer_questions)

    def answer_questions(self):
        for question in self.dialogs():
            self.xdotool("windowfocus", "--sync", question)
            self.key(self.answer_key)
            wait_until(lambda: question not in self.dialogs(), 10)
            self.questions += 1

    def kill_web_processes(self):
        processes = self.web_processes()
        if not processes:
            raise Failed(f"the program runs no web process; it {self.state()}")
        for process in processes:
            os.kill(process, signal.SIGKILL)


def stored_copy_holds(work, text):
    """Whether the page's local storage on disk holds text, which WebKit keeps
    as UTF-16: the copy has then reached the disk, where it outlives even a
    killed program."""
    needle = text.encode("utf-16-le")
    for path in glob.glob(os.path.join(work, "data", "*", "localstorage", "*")):
        with open(path, "rb") as stored:
            if needle in stored.read():
                return True
    return False


def new_load(designer, view):
    """The designer shown by the next load of the page after view."""
    return designer.expect("the designer loaded again", lambda v: v["loadId"] != view["loadId"], 60)


def drop_gauge(designer, view):
    """Drops a gauge in the middle of the canvas; gives the view that shows it."""
    designer.drag(view["palette"]["Gauge"], view["canvas"]["x"], view["canvas"]["y"])
    return designer.expect("the dropped gauge, unsaved", lambda v: len(v["widgets"]) == 1 and v["dirty"], 15)


def edit_then_lose_the_page_process(work, environment):
    designer = Designer(work, environment, "first", "alt+y")
    view = drop_gauge(designer, designer.view())
    gauge = view["widgets"][0]["id"]
    if not wait_until(lambda: stored_copy_holds(work, gauge), 30):
        raise Failed("the recovery copy of the unsaved gauge never reached the disk")

    designer.kill_web_processes()
    view = new_load(designer, view)
    view = designer.expect("the gauge offered back and restored, unsaved",
                           lambda v: [w["id"] for w in v["widgets"]] == [gauge] and v["dirty"], 30)
    failures = []
    if designer.questions != 1:
        failures.append(f"after the page's process died the user was asked {designer.questions} questions, not one")
    if not shows_notice(view, RESTARTED):
        failures.append(f"the restarted designer did not say so; it showed {view['toasts']}")
    designer.stop()
    return failures


def restart_after_the_program_was_killed(work, environment):
    failures = []
    designer = Designer(work, environment, "second", "alt+n")
    # The page may show itself before it asks.
    view = designer.expect("the copy offered and refused", lambda v: designer.questions == 1 and v["widgets"] == [] and not v["dirty"])
    if shows_notice(view, RESTARTED):
        failures.append("a designer that started normally said it was restarted")
    designer.stop()

    # An edit that takes its effect shows the page asked nothing at its start,
    # which it would have done first.
    designer = Designer(work, environment, "third", "alt+y")
    view = designer.expect("the empty designer", lambda v: v["widgets"] == [] and not v["dirty"])
    drop_gauge(designer, view)
    if designer.questions != 0:
        failures.append(f"the copy refused with no was offered again ({designer.questions} questions)")
    return designer, failures


def keep_killing_the_page_process(designer):
    view = designer.view()
    for _ in range(RELOADS_ALLOWED):
        designer.kill_web_processes()
        view = new_load(designer, view)
    designer.kill_web_processes()
    message = designer.find_window(KEEPS_STOPPING)
    designer.xdotool("windowfocus", "--sync", message)
    designer.key("Return")
    status = designer.wait_for_exit(15)
    return [] if status == 0 else [f"dismissing the message did not end the program with status 0 but {status!r}"]


def main():
    work = tempfile.mkdtemp(prefix="hmi-e2e-page-process-")
    failures = []
    try:
        with Desktop(isolated_environment(work)) as desktop:
            try:
                failures += edit_then_lose_the_page_process(work, desktop.environment)
                designer, failed = restart_after_the_program_was_killed(work, desktop.environment)
                failures += failed
                failures += keep_killing_the_page_process(designer)
            except (Failed, subprocess.SubprocessError, OSError, KeyError, IndexError, TypeError) as failure:
                failures.append(f"{type(failure).__name__}: {failure}")
            finally:
                for designer in STARTED:
                    designer.stop()
                if failures and STARTED:
                    sys.stderr.write(STARTED[-1].error_output())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
