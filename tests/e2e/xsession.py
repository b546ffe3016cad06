"""A private X session for driving the real program: Xvfb on a display
number of its own, openbox as window manager, real input through xdotool,
and what the screen shows through wmctrl, xwininfo, xprop and ImageMagick.

Every process started here dies with the test process, also when the test
is killed: the kernel sends it SIGTERM when its parent goes away.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def wait_for(what, probe, timeout=5.0, interval=0.02):
    """Calls probe() until it returns something true and returns that; after
    `timeout` seconds raises AssertionError naming what was awaited."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


class Window:
    def __init__(self, wid, pid, title):
        self.id = wid
        self.pid = pid
        self.title = title

    def __repr__(self):
        return f"Window({self.id}, {self.title!r})"


class Screenshot:
    """RGB pixels of a rectangle of the screen, addressed in screen
    coordinates."""

    def __init__(self, x, y, width, height, data):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.data = data

    def pixel(self, x, y):
        i = ((y - self.y) * self.width + (x - self.x)) * 3
        if not (0 <= x - self.x < self.width and 0 <= y - self.y < self.height):
            raise IndexError(f"pixel {x},{y} outside the screenshot")
        return tuple(self.data[i:i + 3])

    def region(self, x, y, width, height):
        return b"".join(self.data[((y + r - self.y) * self.width + x - self.x) * 3:
                                  ((y + r - self.y) * self.width + x - self.x + width) * 3]
                        for r in range(height))


class XSession:
    def __init__(self, dpi=None, size=(1280, 1024)):
        self.width, self.height = size
        self.home = tempfile.mkdtemp(prefix="quarvel-e2e-")
        os.chmod(self.home, 0o700)
        self.processes = []
        self.env = self._clean_env()
        self._start_server()
        self._start_window_manager()
        if dpi is not None:
            # What a desktop's settings daemon publishes for a high-density
            # screen; Qt reads it when it connects.
            self.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                     "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n")

    def _clean_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_"))
               and k not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER")}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.home, LC_ALL="C.UTF-8")
        return env

    def _start_server(self):
        read_end, write_end = os.pipe()
        self.server = self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                             "-screen", "0", f"{self.width}x{self.height}x24", "-dpi", "96"],
                            pass_fds=(write_end,))
        os.close(write_end)
        text = b""
        deadline = time.monotonic() + 10
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise AssertionError(f"Xvfb gave no display number (exit {self.server.poll()})")
            text += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + text.decode().strip()

    def _start_window_manager(self):
        self.window_manager = self.spawn(["openbox", "--sm-disable"])
        # openbox names itself before it publishes its client list; wmctrl -l
        # fails until both are there.
        wait_for("openbox to manage the screen",
                 lambda: self.run("wmctrl", "-l", check=False).returncode == 0, timeout=10)

    def spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=self.env, preexec_fn=_die_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def run(self, *argv, check=True):
        return subprocess.run(argv, env=self.env, capture_output=True, check=check, timeout=20)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    # What the window manager shows.

    def windows(self, pid):
        """The mapped top-level windows of process `pid`, as openbox lists them."""
        out = self.run("wmctrl", "-l", "-p").stdout.decode("utf-8", "replace")
        found = []
        for line in out.splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 4 and parts[2] == str(pid):
                found.append(Window(parts[0], pid, parts[4] if len(parts) > 4 else ""))
        return found

    def active_window(self):
        out = self.run("xprop", "-root", "_NET_ACTIVE_WINDOW").stdout.decode()
        return int(out.rsplit(None, 1)[-1], 16)

    def geometry(self, window):
        """The client area: left, top on the screen, width, height."""
        out = self.run("xwininfo", "-id", window.id).stdout.decode()
        fields = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def frame_extents(self, window):
        """The frame's left, right, top and bottom widths."""
        out = self.run("xprop", "-id", window.id, "_NET_FRAME_EXTENTS").stdout.decode()
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def work_area(self):
        out = self.run("xprop", "-root", "_NET_WORKAREA").stdout.decode()
        return tuple(int(v) for v in out.split("=", 1)[1].split(",")[:4])

    def grab(self, x, y, width, height):
        data = self.run("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                        "-depth", "8", "rgb:-").stdout
        if len(data) != width * height * 3:
            raise AssertionError(f"screenshot of {len(data)} bytes for {width}x{height}")
        return Screenshot(x, y, width, height, data)

    # Real input.

    def key(self, *keys):
        self.run("xdotool", "key", *keys)

    def click(self, x, y):
        self.click_all([(x, y)])

    def click_all(self, points):
        """Left clicks at each point in turn, sent in one go. The server
        takes fake input in order, so each click lands where its move put
        the pointer."""
        steps = []
        for x, y in points:
            steps += ["mousemove", str(x), str(y), "click", "1"]
        self.run("xdotool", *steps)

    def request_close(self, window):
        self.run("wmctrl", "-i", "-c", window.id)
