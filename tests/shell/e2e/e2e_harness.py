"""Shared pieces for end-to-end tests of the real program: a desktop of the
test's own (Xvfb and a session bus), an environment that keeps everything
the program and the desktop write in the test's folder, and a way to close
the window as a window manager would and time the program's end, a
driver of the designer's window with the mouse and the keyboard, and a
host on loopback that plays an update server or a device."""

import itertools
import json
import os
import shutil
import socketserver
import ssl
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def isolated_environment(work, direct_hosts=""):
    """The program's environment: home and XDG folders inside work, every
    proxy a dead loopback port so nothing leaves the machine, and only
    direct_hosts (comma-separated) reached without the proxy."""
    environment = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "GDK_BACKEND"):
        environment.pop(name, None)
    environment.update({
        "HOME": work,
        "XDG_DATA_HOME": os.path.join(work, "data"),
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "XDG_CACHE_HOME": os.path.join(work, "cache"),
        "XDG_RUNTIME_DIR": work,
        "http_proxy": "http://127.0.0.1:9",
        "https_proxy": "http://127.0.0.1:9",
        "HTTPS_PROXY": "http://127.0.0.1:9",
        "no_proxy": direct_hosts,
        "NO_PROXY": direct_hosts,
        "GTK_USE_PORTAL": "0",
    })
    return environment


def private_program(program, work):
    """A hard link to program in work (a copy across file systems), for a
    test whose program writes beside itself, as an update download does:
    what it leaves there, or puts in its place, is then the test's own,
    however many other tests run the same program at the time."""
    path = os.path.join(work, os.path.basename(program))
    try:
        os.link(program, path)
    except OSError:
        shutil.copy2(program, path)
    return path


def unused_x_display():
    """A display name that no X server serves."""
    number = 90
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


class Desktop:
    """An Xvfb screen and a session bus, for as long as the with-block runs."""

    def __init__(self, environment):
        self.environment = dict(environment)
        self._processes = []

    def __enter__(self):
        xvfb = self._start(["Xvfb", "-displayfd", "1", "-screen", "0", "1400x900x24", "-nolisten", "tcp"])
        self.environment["DISPLAY"] = ":" + xvfb.stdout.readline().strip()
        bus = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"])
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        return self

    def __exit__(self, *exception):
        for process in reversed(self._processes):
            process.kill()
            process.wait()

    def _start(self, command):
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.environment)
        self._processes.append(process)
        return process


def wait_until(condition, limit):
    """True once condition() holds, False when limit seconds pass first."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def visible_window(environment, title, limit):
    """The id of a visible window titled title once there is one, or None
    when limit seconds pass first. Each look is a search of its own: xdotool's
    own waiting search can end in an error instead of waiting on, as it did
    while a program started, and a failed look here only means not yet."""
    found = []

    def shown():
        search = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=environment, timeout=60,
                                capture_output=True, text=True)
        found[:] = search.stdout.split()
        return bool(found)
    return found[0] if wait_until(shown, limit) else None


def close_and_time_exit(process, close_window, title, environment, limit):
    """Asks the window to close and waits up to limit seconds for the
    program to end. Gives (exit status, seconds from the close), or
    (None, limit) when it still runs; it is then killed. The status is
    "no window" when there was no window of that title to close."""
    if subprocess.run([close_window, title], env=environment).returncode != 0:
        return "no window", 0
    closed = time.monotonic()
    try:
        status = process.wait(timeout=limit)
        return status, time.monotonic() - closed
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None, limit


def page_lines(out_path):
    """The lines the test program printed for the page's script, from the
    file its standard output went to: "HMI-E2E-RESULT <json>" or
    "HMI-E2E-ERROR <text>", one per page load."""
    with open(out_path, encoding="utf-8", errors="replace") as out:
        return [line for line in out.read().splitlines() if line.startswith("HMI-E2E")]


def page_script(path, names, replacements=None):
    """Writes the page scripts of this folder named in names, one after the
    other, to path as one body for the test program's HMI_E2E_SCRIPT, each
    key of replacements replaced by its value; gives path. A script can so
    use what page_tools.js defines without a copy of its own."""
    parts = []
    for name in names:
        with open(os.path.join(HERE, name), encoding="utf-8") as source:
            parts.append(source.read())
    text = "\n".join(parts)
    for key, value in (replacements or {}).items():
        text = text.replace(key, value)
    with open(path, "w", encoding="utf-8") as target:
        target.write(text)
    return path


DESIGNER_TITLE = "Tesarin HMI Designer"


class Failed(Exception):
    """A step of a test that drives the window did not come about."""


def shows_notice(view, text):
    """Whether the page has shown a notification holding text (a notice
    begins with its kind's sign)."""
    return any(text in toast for toast in view["toasts"])


class DesignerWindow:
    """One start of the program, seen through view_reporter.js and driven
    with xdotool's mouse and keyboard, as a person drives it. while_waiting
    runs on every look while a test waits for the page (a test uses it to
    keep a simulator sending); cwd is the program's working folder."""

    def __init__(self, program, close_window, environment, work, name, while_waiting=lambda: None, cwd=None):
        self.close_window_tool = close_window
        self.environment = environment
        self.while_waiting = while_waiting
        self.view_path = os.path.join(work, f"view-{name}.json")
        script = page_script(os.path.join(work, f"reporter-{name}.js"), ["view_reporter.js"], {"@VIEW_PATH@": self.view_path})
        self.err_path = os.path.join(work, f"err-{name}.txt")
        self.err = open(self.err_path, "w")
        self.process = subprocess.Popen([os.path.abspath(program)], env=dict(environment, HMI_E2E_SCRIPT=script), cwd=cwd,
                                        stdout=subprocess.DEVNULL, stderr=self.err)
        self.window = self.find_window(DESIGNER_TITLE)
        geometry = dict(line.split("=") for line in self.xdotool_output("getwindowgeometry", "--shell", self.window).split())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        self.expect("the designer reports what it shows", lambda view: view["canvas"] is not None, 120)

    # What the page shows.
    def view(self):
        try:
            with open(self.view_path, encoding="utf-8") as text:
                view = json.load(text)
        except (OSError, ValueError):
            return None
        # A report that stopped coming means the page's calls stopped
        # reaching the shell: nothing it says is current any more.
        return view if time.time() * 1000 - view["at"] < 5000 else None

    def expect(self, what, condition, limit=30):
        def holds():
            self.while_waiting()
            view = self.view()
            return view is not None and condition(view)
        if not wait_until(holds, limit):
            raise Failed(f"{what}: not seen within {limit} s; the program {self.state()}; last view {json.dumps(self.view())[:1500]}")
        return self.view()

    def state(self):
        status = self.process.poll()
        return "still runs" if status is None else f"ended with status {status}"

    # The hands.
    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.environment, check=True, timeout=30)

    def xdotool_output(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.environment, check=True, timeout=120, capture_output=True, text=True).stdout

    def find_window(self, title, limit=120):
        window = visible_window(self.environment, title, limit)
        if window is None:
            raise Failed(f"no window titled {title!r} within {limit} s; the program {self.state()}")
        return window

    def screen(self, x, y):
        return str(self.origin[0] + x), str(self.origin[1] + y)

    def click(self, box):
        self.xdotool("mousemove", "--sync", *self.screen(box["x"], box["y"]))
        self.xdotool("click", "1")

    def drag(self, source, target_x, target_y, limit=30):
        """Presses on source, moves in small steps to the page point as a hand
        does, and lets go once the page has seen the drag over that point.
        GTK starts the drag only after the pointer has moved a little, and
        a drag that has started reaches the page with the pointer's next
        move, so the pointer keeps moving by a pixel about the point until
        the page reports the drag there."""
        start_x, start_y = (int(value) for value in self.screen(source["x"], source["y"]))
        end_x, end_y = (int(value) for value in self.screen(target_x, target_y))
        steps = 20
        path = [(start_x + (end_x - start_x) * step // steps, start_y + (end_y - start_y) * step // steps) for step in range(1, steps + 1)]
        pressed = time.time() * 1000
        self.xdotool("mousemove", "--sync", str(start_x), str(start_y))
        self.xdotool("mousedown", "1")
        try:
            # Each step waits until the pointer is there; a step that would
            # not move it is left out, as there would be nothing to wait for.
            at = (start_x, start_y)
            for point in path:
                if point != at:
                    self.xdotool("mousemove", "--sync", *(str(value) for value in point))
                    at = point
            nudges = itertools.cycle([(end_x + 1, end_y + 1), (end_x, end_y)])

            def seen_over_target():
                drag = (self.view() or {}).get("drag")
                if drag and drag["at"] >= pressed and abs(drag["x"] - target_x) <= 2 and abs(drag["y"] - target_y) <= 2:
                    return True
                self.xdotool("mousemove", *(str(value) for value in next(nudges)))
                return False
            if not wait_until(seen_over_target, limit):
                raise Failed(f"the page never saw the drag over ({target_x}, {target_y}) within {limit} s; the program {self.state()}; "
                             f"the last drag it saw: {(self.view() or {}).get('drag')}")
        finally:
            self.xdotool("mouseup", "1")

    def type_text(self, text):
        self.xdotool("type", "--delay", "80", text)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def answer_file_dialog(self, title, path=None, location_key=None, closes=True):
        """Types the path (or, without one, nothing) into the native file
        chooser titled title and accepts it with Return; waits for the
        chooser to go unless the path only leads to a folder. Each key
        waits until the chooser shows what the keys before it did."""
        dialog = self.find_window(title)
        self.xdotool("windowfocus", "--sync", dialog)
        self.expect_chooser(title, "the chooser ready for keys, with the focus in one of its parts", lambda look: look["focused"])
        if location_key:
            self.key(location_key)
            self.expect_chooser(title, "the location field", lambda look: look["field"] is not None)
        if path is not None:
            self.key("ctrl+a")
            self.type_text(path)
            # GTK completes a path while it is typed, putting the rest of a
            # name after it, selected; Return takes the field without it.
            self.expect_chooser(title, f"the typed path {path!r} in the field",
                                lambda look: look["field"] is not None and look["field"] == path + look["suggestion"])
        self.key("Return")
        if closes:
            wait_until(lambda: not self.is_shown(dialog, title), 10)

    def chooser(self, title):
        """What the native file chooser titled title shows, as
        file_chooser.py reads it from the accessibility bus."""
        probe = subprocess.run([sys.executable, os.path.join(HERE, "file_chooser.py"), title], env=self.environment, timeout=60,
                               capture_output=True, text=True)
        try:
            return json.loads(probe.stdout)
        except ValueError:
            return {"shown": False, "unread": f"status {probe.returncode}: {probe.stderr[-500:]}"}

    def expect_chooser(self, title, what, condition, limit=30):
        """Waits until condition(what the chooser titled title shows) holds."""
        looks = [None]

        def holds():
            looks[0] = self.chooser(title)
            return looks[0]["shown"] and condition(looks[0])
        if not wait_until(holds, limit):
            raise Failed(f"{what}: not seen in the {title!r} dialog within {limit} s; the program {self.state()}; it showed {looks[0]}")
        return looks[0]

    def dialogs(self):
        """The program's visible dialog windows: its questions and messages,
        which need carry no title of their own (tooltips and drag icons are
        windows of other kinds)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)], env=self.environment, timeout=60,
                               capture_output=True, text=True)
        return [window for window in found.stdout.split() if window != self.window and self.is_dialog(window)]

    def is_dialog(self, window):
        kind = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=self.environment, timeout=60, capture_output=True,
                              text=True)
        return "_NET_WM_WINDOW_TYPE_DIALOG" in kind.stdout

    def web_processes(self):
        """The WebKit web processes the program runs, by their process ids."""
        return web_processes_of(self.process.pid)

    def is_shown(self, window, title):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=self.environment, timeout=60,
                               capture_output=True, text=True)
        return window in found.stdout.split()

    def close_window(self):
        subprocess.run([self.close_window_tool, DESIGNER_TITLE], env=self.environment, check=True, timeout=30)

    def wait_for_exit(self, limit):
        try:
            return self.process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.err.close()

    def error_output(self):
        with open(self.err_path, encoding="utf-8", errors="replace") as err:
            return err.read()[-2000:]


def children_of(pid):
    """(pid, name, state) of each child of the process pid, zombies included."""
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as stat:
                fields = stat.read()
        except OSError:
            continue
        name = fields[fields.index("(") + 1:fields.rindex(")")]
        state, parent = fields[fields.rindex(")") + 2:].split()[:2]
        if int(parent) == pid:
            children.append((int(entry), name, state))
    return children


def web_processes_of(pid):
    """The ids of the WebKitWebProcess children of the process pid."""
    return [child for child, name, _ in children_of(pid) if name.startswith("WebKitWebProces")]


def close_leaving_unsaved_changes(process, close_window, environment, limit):
    """Closes the designer's window, answers its question about unsaved
    changes with Leave, and gives the program's exit status (None when it
    still runs after limit seconds; it is then killed)."""
    subprocess.run([close_window, DESIGNER_TITLE], env=environment, timeout=30)
    question = visible_window(environment, "Unsaved Changes", 60)
    if question:
        subprocess.run(["xdotool", "windowfocus", "--sync", question], env=environment, timeout=30)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+l"], env=environment, timeout=30)
    try:
        return process.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def report(failures):
    """Prints each failure and a summary line; gives the exit status."""
    for failure in failures:
        print("FAIL", failure)
    print("ok" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


class LoopbackHost(socketserver.ThreadingTCPServer):
    """A host on 127.0.0.1 that reads each request's head, notes its path
    and hands the connection to answer(path, connection), optionally over
    TLS. The answers block as long as the test needs; stop() releases them."""

    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, answer, tls=None):
        self.answer = answer
        self.tls = tls
        self.paths = []
        self.asked = threading.Condition()
        self.stopping = threading.Event()
        super().__init__(("127.0.0.1", 0), LoopbackHost.Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    @property
    def port(self):
        return self.server_address[1]

    def was_asked(self, prefix):
        with self.asked:
            return any(path.startswith(prefix) for path in self.paths)

    def stop(self):
        self.stopping.set()
        self.shutdown()
        self.server_close()

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            host = self.server
            connection = self.request
            try:
                if host.tls:
                    connection = host.tls.wrap_socket(connection, server_side=True)
                head = b""
                while b"\r\n\r\n" not in head:
                    piece = connection.recv(4096)
                    if not piece:
                        return
                    head += piece
                path = head.split(b" ")[1].decode()
                with host.asked:
                    host.paths.append(path)
                host.answer(path, connection)
            except (OSError, ssl.SSLError):
                pass


def make_certificate(folder):
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", os.path.join(folder, "key.pem"), "-out", os.path.join(folder, "certificate.pem")],
                   check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "certificate.pem"), os.path.join(folder, "key.pem"))
    return context


def http_answer(status, body, length=None):
    length = len(body) if length is None else length
    return f"HTTP/1.1 {status} X\r\nContent-Length: {length}\r\nConnection: close\r\n\r\n".encode() + body
