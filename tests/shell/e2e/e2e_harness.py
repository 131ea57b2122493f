"""Shared pieces for end-to-end tests of the real program: a desktop of the
test's own (Xvfb and a session bus), an environment that keeps everything
the program and the desktop write in the test's folder, and a way to close
the window as a window manager would and time the program's end."""

import os
import subprocess
import time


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
