"""Private desktop sessions for driving the real program, each as a player's
machine starts one, headless:

- X11: Xvfb on a display number of its own with a window manager (openbox,
  xfwm4 with its panel, kwin_x11, mutter) or the whole Xfce session
  started by xfce4-session, an XSMP session manager that can save the
  session and log out;
- Wayland (wayland.py): KWin alone or with Plasma's shell, mutter alone
  or as GNOME Shell, each with XWayland, on a session bus of its own.

Services a desktop has come on request: the session bus, the accessibility
bus, a PulseAudio server that a test can freeze and resume, and the Orca
screen reader with its log of what it would say (screen_reader.py).

Every process started here ends with the session. close() stops them, then
every process that carries the session's mark in its environment (services
the bus activated, helpers the window manager forked, XWayland). Should the
test process be killed outright, the kernel sends SIGTERM to the processes
it started itself, and a reaper started with the session, which outlives
the test, stops everything that still carries the mark and removes the
session's folder.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)

MARK = "QUARVEL_E2E_SESSION"

# Window managers of the X11 sessions, each as its desktop starts it. xfwm4
# comes with the panel of its desktop, whose task list the tests look at;
# its compositor is off, as on a machine without 3D. "xfce" is the whole
# Xfce session: xfce4-session starts xfwm4 and the panel itself.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "kwin": ["kwin_x11"],
    "mutter": ["mutter", "--x11", "--replace"],
    "xfce": ["xfce4-session"],
}
KGLOBALACCELD = "/usr/lib/x86_64-linux-gnu/libexec/kglobalacceld"
# xfce4-session's states, as it announces them on the session bus.
XFSM_IDLE, XFSM_CHECKPOINT = 1, 2

# Wayland sessions (wayland.py), each running its programs for X11 through
# XWayland, and the compositor of each.
COMPOSITORS = {"kwin-wayland": "kwin", "plasma": "kwin", "mutter-wayland": "mutter", "gnome-shell": "mutter"}
SESSIONS = tuple(WINDOW_MANAGERS) + tuple(COMPOSITORS)
# The sessions of the desktops' shells, GNOME Shell 48 and Plasma 6.3,
# which came with Debian 13. Debian 12's players have GNOME Shell 43 and
# Plasma 5.27, which these sessions do not drive: there they are skipped.
SHELLS = ("gnome-shell", "plasma")

# Started with the session, outside it: waits for the test to close its end
# of a pipe, whether by close() or by dying, then ends what carries the mark.
_REAPER = r"""
import os, shutil, signal, sys, time
home = sys.argv[1]
mark = b"%s=" + home.encode() + b"\0"
sys.stdin.buffer.read()
def marked():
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
for sig, wait in ((signal.SIGCONT, 0), (signal.SIGTERM, 3), (signal.SIGKILL, 2)):
    pids = marked()
    for pid in pids:
        try:
            os.kill(pid, sig)
        except OSError:
            pass
    deadline = time.monotonic() + wait
    while pids and time.monotonic() < deadline and marked():
        time.sleep(0.05)
shutil.rmtree(home, ignore_errors=True)
""" % MARK


def _die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def poll(probe, timeout=5.0, interval=0.02):
    """Calls probe() until it returns something true or `timeout` seconds
    have passed; returns its last value, for a check to judge."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


def wait_for(what, probe, timeout=5.0, interval=0.02):
    """Calls probe() until it returns something true and returns that; after
    `timeout` seconds raises AssertionError naming what was awaited."""
    value = poll(probe, timeout, interval)
    if not value:
        raise AssertionError(f"timed out waiting for {what}")
    return value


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
    """SIGTERM (after SIGCONT, for a process a test froze), then SIGKILL
    after `grace` seconds."""
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        if ended():
            return
        try:
            os.kill(pid, signal.SIGCONT)
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while not ended() and time.monotonic() < deadline:
            time.sleep(0.01)


def _read_line(fd, what, process, timeout=10):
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


def program_version(session, *command):
    """The version a program prints for --version ("kwin 6.3.6"), as a
    tuple of numbers; run in the session, as some need its display. The
    command is the program, or an interpreter and its script."""
    out = session.run(*command, "--version").stdout.decode()
    found = re.search(r"(\d+(?:\.\d+)+)", out)
    if not found:
        raise AssertionError(f"{' '.join(command)} --version said {out!r}")
    return tuple(int(v) for v in found.group(1).split("."))


def desktop_entry(path):
    """The keys of a desktop file, each with its first value (the one
    without a locale)."""
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            entry.setdefault(key, value)
    return entry


def debian_release():
    """The release's number from /etc/os-release (12, 13); None for a
    release still in testing, which has none."""
    with open("/etc/os-release", encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    version = fields.get("VERSION_ID", "").strip('"')
    return int(version) if version.isdigit() else None


def session_skipped(name):
    """Why the session `name` is not run on this machine; None where it is."""
    if name in SHELLS and debian_release() == 12:
        return f"{name}: Debian 12's shell is older than the one this session drives"
    return None


def environ_of(pid):
    """The environment a process was started with."""
    with open(f"/proc/{pid}/environ", "rb") as f:
        pairs = [item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item]
    return {k.decode(): v.decode("utf-8", "replace") for k, v in pairs}


class Session:
    """What every session has: a private folder that is its HOME and
    XDG_RUNTIME_DIR, a clean environment carrying the session's mark, the
    processes it started, and the reaper."""

    def __init__(self, name, size):
        self.name = name
        self.width, self.height = size
        self.wayland = name in COMPOSITORS
        # KWin on Wayland answers questions about its windows itself.
        self.kwin = COMPOSITORS.get(name) == "kwin"
        self.home = tempfile.mkdtemp(prefix="quarvel-e2e-")
        os.chmod(self.home, 0o700)
        self.processes = []
        self._closers = []
        self.accessibility = False
        # Whether screenshot() pictures the whole screen.
        self.screen_pictures = False
        self.env = self._clean_env()
        self._reaper = subprocess.Popen([sys.executable, "-c", _REAPER, self.home], stdin=subprocess.PIPE,
                                        start_new_session=True, env={"PATH": os.environ.get("PATH", "")})

    def _clean_env(self):
        # Nothing of the caller's desktop: its buses, sound set-up, and the
        # name Qt would give the windows' class in place of the program's.
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DBUS_", "PULSE_", "ALSA_", "CANBERRA_", "GTK_",
                                    "AT_SPI", "KDE_"))
               and k not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "NO_AT_BRIDGE", "DESKTOP_SESSION",
                             "RESOURCE_NAME")}
        env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.home, "LC_ALL": "C.UTF-8", MARK: self.home})
        return env

    def path(self, name):
        return os.path.join(self.home, name)

    def spawn(self, argv, env=None, **kwargs):
        """Starts a process of the session; it gets SIGTERM should the test die."""
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env={**self.env, **(env or {})}, preexec_fn=_die_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def run(self, *argv, check=True, timeout=20, env=None):
        return subprocess.run(argv, env={**self.env, **(env or {})}, capture_output=True, check=check,
                              timeout=timeout)

    def on_close(self, action):
        """Runs `action` once the session's processes have ended."""
        self._closers.append(action)

    def close(self):
        for process in reversed(self.processes):
            _stop(process.pid, lambda: process.poll() is not None)
            process.poll()
        for pid in self._marked_processes():
            _stop(pid, lambda pid=pid: not _alive(pid))
        for action in self._closers:
            action()
        # The reaper finds nothing left and removes the folder.
        self._reaper.stdin.close()
        try:
            self._reaper.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self._reaper.kill()
        shutil.rmtree(self.home, ignore_errors=True)

    def _marked_processes(self):
        mark = f"{MARK}={self.home}\0".encode()
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit() and int(entry) not in (os.getpid(), self._reaper.pid):
                try:
                    with open(f"/proc/{entry}/environ", "rb") as f:
                        if mark in f.read() + b"\0":
                            found.append(int(entry))
                except OSError:
                    pass
        return found

    def marked(self, program):
        """Process ids of the session's processes running `program`."""
        found = []
        for pid in self._marked_processes():
            try:
                if os.path.basename(os.readlink(f"/proc/{pid}/exe")) == program:
                    found.append(pid)
            except OSError:
                pass
        return found

    def start_x_server(self):
        """An Xvfb of the session's size on a display number of its own;
        returns the process and the display."""
        read_end, write_end = os.pipe()
        server = self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                             "-screen", "0", f"{self.width}x{self.height}x24", "-dpi", "96"],
                            pass_fds=(write_end,))
        os.close(write_end)
        return server, ":" + _read_line(read_end, "Xvfb", server)

    def install(self, executable, desktop_file):
        """The game as its package installs it, for the session's user: its
        desktop file and icons in the user's data folder, where a desktop's
        shell looks for them when it starts, and the program on the PATH
        under the name the desktop file runs (Exec, TryExec)."""
        data = self.path(".local/share")
        os.makedirs(os.path.join(data, "applications"))
        shutil.copy(desktop_file, os.path.join(data, "applications"))
        shutil.copytree(os.path.join(os.path.dirname(desktop_file), "icons", "hicolor"),
                        os.path.join(data, "icons", "hicolor"), ignore=shutil.ignore_patterns("*.py"))
        command = desktop_entry(desktop_file)["Exec"].split()[0]
        folder = self.path("bin")
        os.makedirs(folder)
        os.symlink(executable, os.path.join(folder, command))
        self.env["PATH"] = folder + os.pathsep + self.env["PATH"]

    # Services of a desktop session.

    def start_bus(self):
        """A D-Bus bus of the session's own; returns its address. Not forked
        into the background: as a child it dies with the test. Its socket is
        a file in the session's folder."""
        read_end, write_end = os.pipe()
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          f"--address=unix:dir={self.home}", f"--print-address={write_end}"],
                         pass_fds=(write_end,))
        os.close(write_end)
        return _read_line(read_end, "dbus-daemon", bus)

    def start_session_bus(self):
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus()

    def start_accessibility_bus(self):
        """The accessibility bus, switched on as a screen reader switches it
        on, so that programs started from now on export their widgets. A
        session whose desktop has it up already keeps that one."""
        if self.accessibility:
            return
        self.accessibility = True
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", lambda: self.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
            "org.a11y.Bus.GetAddress", check=False).returncode == 0, timeout=10)
        self.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                 "string:IsEnabled", "variant:boolean:true")

    def start_sound_server(self):
        return SoundServer(self)

    def start_screen_reader(self, timeout=60):
        """Orca on the accessibility bus (screen_reader.py)."""
        from screen_reader import ScreenReader
        return ScreenReader(self, timeout)


class XSession(Session):
    """Xvfb and a window manager; with `session_bus`, a D-Bus session bus
    started before the window manager, as a desktop session starts one (the
    Xfce session always has one)."""

    def __init__(self, dpi=None, size=(1280, 1024), window_manager="openbox", session_bus=False):
        super().__init__(window_manager, size)
        self.window_manager_name = window_manager
        try:
            self.server, self.env["DISPLAY"] = self.start_x_server()
            if dpi is not None:
                # What a desktop's settings daemon publishes for a
                # high-density screen; Qt reads it when it connects.
                self.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                         "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n")
            if session_bus or window_manager == "xfce":
                self.start_session_bus()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise

    def _start_window_manager(self):
        name = self.window_manager_name
        if name == "kwin" and program_version(self, "kwin_x11")[0] >= 6:
            self._start_shortcut_daemon()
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
        if name in ("xfwm4", "xfce"):
            wait_for("the panel", lambda: self.run("xdotool", "search", "--onlyvisible", "--class",
                                                   "xfce4-panel", check=False).returncode == 0,
                     timeout=30)
        if name == "xfce":
            self._join_session_manager()

    def _start_shortcut_daemon(self):
        """KWin 6 on X11 takes its global shortcuts, Alt+Tab among them,
        from kglobalacceld, a program of its own that a Plasma session
        starts before KWin; KWin 5's, kglobalaccel5, was started by the
        session bus when KWin asked for it."""
        self.spawn([KGLOBALACCELD])
        wait_for("kglobalacceld on the session bus", lambda: b"true" in self.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.NameHasOwner", "string:org.kde.kglobalaccel", check=False).stdout, timeout=10)

    def _join_session_manager(self):
        """Programs started from now on are clients of xfce4-session, whose
        address its children carry."""
        def address():
            for pid in self.marked("xfwm4") + self.marked("xfce4-panel"):
                found = environ_of(pid).get("SESSION_MANAGER")
                if found:
                    return found
            return None
        self.env["SESSION_MANAGER"] = wait_for("the session manager's address", address, timeout=10)

    def logout(self, timeout=30):
        """Ends the Xfce session as its "Log Out" does, without asking:
        xfce4-session asks every client to end. Returns the finished
        xfce4-session-logout (its exit status, its output), which returns
        once the manager has begun to end the session."""
        if self.window_manager_name != "xfce":
            raise AssertionError("only the Xfce session logs out")
        return self.run("xfce4-session-logout", "--logout", "--fast", check=False, timeout=timeout)

    def checkpoint(self, timeout=10):
        """Saves the Xfce session without ending it: xfce4-session asks every
        client to save itself (XSMP's SaveYourself without shutdown).
        Returns once every client has answered, when the manager, which
        announces each of its states on the bus, is idle again."""
        if self.window_manager_name != "xfce":
            raise AssertionError("only the Xfce session saves itself")
        log = self.path(f"states-{time.monotonic_ns()}.txt")
        with open(log, "wb") as out:
            monitor = self.spawn(["dbus-monitor", "--session", "type='signal',interface='org.xfce.Session.Manager',"
                                  "member='StateChanged'"], stdout=out)

        def states():
            with open(log, encoding="utf-8", errors="replace") as f:
                text = f.read()
            return text, [tuple(int(v) for v in re.findall(r"uint32 (\d+)", part)[:2])
                          for part in text.split("member=StateChanged")[1:]]
        try:
            # dbus-monitor says it has become a monitor before it reports anything.
            wait_for("dbus-monitor", lambda: "NameLost" in states()[0], timeout=timeout)
            self.run("dbus-send", "--session", "--print-reply", "--dest=org.xfce.SessionManager",
                     "/org/xfce/SessionManager", "org.xfce.Session.Manager.Checkpoint", "string:")
            wait_for("the session saved",
                     lambda: (XFSM_CHECKPOINT, XFSM_IDLE) in states()[1], timeout=timeout)
        finally:
            _stop(monitor.pid, lambda: monitor.poll() is not None)


class Skip(Exception):
    """Raised where a run does not apply to this machine: run_checked then
    ends the script with the plan line of a skipped run and SKIP_CODE."""


def open_session(name, **options):
    """The session of that name: one of SESSIONS. Raises Skip where it is
    not run on this machine."""
    skipped = session_skipped(name)
    if skipped:
        raise Skip(skipped)
    if name in COMPOSITORS:
        from wayland import WaylandSession
        return WaylandSession(name, **options)
    return XSession(window_manager=name, **options)


class SoundServer:
    """A PulseAudio server whose only output is a null sink, `nullsink`; its
    monitor source, `nullsink.monitor`, hears what is played. stop() freezes
    it as a hung server is frozen (SIGSTOP): it keeps its socket and answers
    nothing until resume()."""

    def __init__(self, session):
        self.session = session
        # Without norewinds the null sink writes a stream that starts in an
        # underrun (libcanberra's do) back into its past, which its monitor
        # has already recorded as silence.
        self.process = session.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                      "--disallow-exit", "--load=module-native-protocol-unix",
                                      "--load=module-null-sink sink_name=nullsink norewinds=true",
                                      "--load=module-always-sink"])
        wait_for("the sound server", lambda: session.run("pactl", "info", check=False).returncode == 0,
                 timeout=10)
        session.run("pactl", "set-default-sink", "nullsink")

    def stop(self):
        os.kill(self.process.pid, signal.SIGSTOP)
        wait_for("the sound server to stop", lambda: self._state() == "T", timeout=5)

    def resume(self):
        os.kill(self.process.pid, signal.SIGCONT)
        wait_for("the sound server to resume", lambda: self._state() != "T", timeout=5)

    def _state(self):
        with open(f"/proc/{self.process.pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]

    def record(self):
        return Recorder(self.session)


class Recorder:
    """Records the null sink's monitor: what the session's speakers play."""

    def __init__(self, session):
        self.session = session
        self.path = session.path(f"monitor-{time.monotonic_ns()}.raw")
        self.file = open(self.path, "wb")
        self.process = session.spawn(["parec", "-d", "nullsink.monitor", "--format=s16le",
                                      "--rate=44100", "--channels=2", "--latency-msec=20"],
                                     stdout=self.file)
        wait_for("the recording", lambda: os.path.getsize(self.path) > 0, timeout=5)

    def mark(self):
        """A point in the recording, in bytes, whole frames."""
        self.file.flush()
        return os.path.getsize(self.path) // 4 * 4

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=5)
        self.file.close()

    def loudest(self, start, end=None):
        """sox's maximum amplitude, 0 to 1, of the recording between two marks."""
        with open(self.path, "rb") as f:
            f.seek(start)
            data = f.read() if end is None else f.read(end - start)
        part = f"{self.path}.{start}"
        with open(part, "wb") as f:
            f.write(data[:len(data) // 4 * 4])
        out = self.session.run("sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2",
                               part, "-n", "stat")
        for line in out.stderr.decode().splitlines():
            if line.startswith("Maximum amplitude:"):
                return float(line.split(":", 1)[1])
        raise AssertionError(f"sox said: {out.stderr.decode()}")

    def wait_quiet(self, stretch=0.3, timeout=10):
        """Until `stretch` seconds in a row are silent: what the server
        still owed (sounds a stopped server kept) has been played."""
        def quiet():
            start = self.mark()
            time.sleep(stretch)
            return self.loudest(start) == 0
        wait_for("the sound server to fall silent", quiet, timeout, interval=0)

    def wait_sound(self, since, level=0.05, timeout=5.0):
        """The maximum amplitude after mark `since`, once it reaches `level`
        or `timeout` seconds have passed."""
        poll(lambda: self.loudest(since) >= level, timeout, interval=0.1)
        return self.loudest(since)
