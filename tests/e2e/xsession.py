"""A private X session for driving the real program: Xvfb on a display
number of its own, a window manager (openbox unless told otherwise), real
input through xdotool, and what the screen shows through wmctrl, xwininfo,
xprop and ImageMagick. On request the session also has a D-Bus session bus,
an accessibility bus and a sound server of its own, as a desktop has.

Every process started here ends with the session: close() stops them and
then every process that still carries the session's mark in its
environment (services started by the session bus, helpers the window
manager forked). Should the test process die without closing, the kernel
sends SIGTERM to the processes it started itself, and the services that
the buses started lose their bus and end.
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

# Window managers a session can run, each as its desktop starts it on X11.
# xfwm4 comes with the panel of its desktop, whose task list the tests look
# at; its compositor is off, as on a machine without 3D.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "kwin": ["kwin_x11"],
    "mutter": ["mutter", "--x11", "--replace"],
}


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


def _alive(pid):
    """Whether `pid` still runs; reaps it when it is an ended child."""
    try:
        if os.waitpid(pid, os.WNOHANG)[0] == pid:
            return False
    except ChildProcessError:
        pass
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def _stop(pid, ended, grace=5.0):
    """SIGTERM, then SIGKILL after `grace` seconds."""
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        if ended():
            return
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while not ended() and time.monotonic() < deadline:
            time.sleep(0.01)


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
    """The X server and its window manager; with `session_bus`, a D-Bus
    session bus started before the window manager, as a desktop session
    starts one."""

    def __init__(self, dpi=None, size=(1280, 1024), window_manager="openbox", session_bus=False):
        self.width, self.height = size
        self.home = tempfile.mkdtemp(prefix="quarvel-e2e-")
        os.chmod(self.home, 0o700)
        self.processes = []
        self.window_manager_name = window_manager
        self.env = self._clean_env()
        try:
            self._start_server()
            if dpi is not None:
                # What a desktop's settings daemon publishes for a
                # high-density screen; Qt reads it when it connects.
                self.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                         "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n")
            if session_bus:
                self._start_session_bus()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise

    def _clean_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DBUS_", "PULSE_", "GTK_", "AT_SPI"))
               and k not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "NO_AT_BRIDGE")}
        # The mark by which close() finds every process of this session.
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.home, LC_ALL="C.UTF-8",
                   QUARVEL_E2E_SESSION=self.home)
        return env

    def _start_server(self):
        read_end, write_end = os.pipe()
        self.server = self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                                  "-screen", "0", f"{self.width}x{self.height}x24", "-dpi", "96"],
                                 pass_fds=(write_end,))
        os.close(write_end)
        self.env["DISPLAY"] = ":" + self._read_line(read_end, "Xvfb", self.server)

    def _read_line(self, fd, what, process, timeout=10):
        text = b""
        deadline = time.monotonic() + timeout
        try:
            while not text.endswith(b"\n"):
                ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(fd, 256) if ready else b""
                if not chunk:
                    raise AssertionError(f"{what} said nothing (exit {process.poll()})")
                text += chunk
        finally:
            os.close(fd)
        return text.decode().strip()

    def _start_session_bus(self):
        # Not forked into the background: as a child it dies with the test.
        read_end, write_end = os.pipe()
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          f"--print-address={write_end}"], pass_fds=(write_end,))
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read_end, "dbus-daemon", bus)

    def _start_window_manager(self):
        name = self.window_manager_name
        self.window_manager = self.spawn(WINDOW_MANAGERS[name])
        # A window manager names itself on the root window (wmctrl -m) once
        # it manages the screen. openbox names itself before it publishes
        # its client list, on which wmctrl -l depends; the others publish
        # the list with their first client.
        probe = ("wmctrl", "-l") if name == "openbox" else ("wmctrl", "-m")
        wait_for(f"{name} to manage the screen",
                 lambda: self.window_manager.poll() is not None
                 or self.run(*probe, check=False).returncode == 0, timeout=30)
        if self.window_manager.poll() is not None:
            raise AssertionError(f"{name} ended with exit code {self.window_manager.returncode}")
        if name == "xfwm4":
            self.panel = self.spawn(["xfce4-panel", "--disable-wm-check"])
            wait_for("the panel", lambda: self.run("xdotool", "search", "--onlyvisible", "--class",
                                                   "xfce4-panel", check=False).returncode == 0,
                     timeout=30)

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
            _stop(process.pid, lambda: process.poll() is not None)
            process.poll()
        # What the session's processes started on their own: services the
        # bus activated, helpers of the window manager.
        for pid in self._marked_processes():
            _stop(pid, lambda pid=pid: not _alive(pid))
        shutil.rmtree(self.home, ignore_errors=True)

    # Services of a desktop session.

    def start_accessibility_bus(self):
        """The accessibility bus, switched on as a screen reader switches it
        on, so that programs started from now on export their widgets."""
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", lambda: self.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
            "org.a11y.Bus.GetAddress", check=False).returncode == 0, timeout=10)
        self.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                 "string:IsEnabled", "variant:boolean:true")

    def start_sound_server(self):
        """A PulseAudio server whose only output is a null sink, `nullsink`;
        its monitor source, `nullsink.monitor`, hears what is played."""
        self.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                    "--load=module-native-protocol-unix",
                    "--load=module-null-sink sink_name=nullsink",
                    "--load=module-always-sink"])
        wait_for("the sound server", lambda: self.run("pactl", "info", check=False).returncode == 0,
                 timeout=10)
        self.run("pactl", "set-default-sink", "nullsink")

    def _marked_processes(self):
        mark = b"QUARVEL_E2E_SESSION=" + self.home.encode() + b"\0"
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit() and int(entry) != os.getpid():
                try:
                    with open(f"/proc/{entry}/environ", "rb") as f:
                        if mark in f.read() + b"\0":
                            found.append(int(entry))
                except OSError:
                    pass
        return found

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
        """The desktop's work area; the whole screen where the window
        manager publishes none, as the EWMH rules read it (kwin, with no
        panel)."""
        out = self.run("xprop", "-root", "_NET_WORKAREA").stdout.decode()
        if "=" not in out:
            return 0, 0, self.width, self.height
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
