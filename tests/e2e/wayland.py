"""Wayland sessions for driving the real program, each as a player's
machine starts one, headless, with XWayland, on a session bus of its own:

- kwin-wayland: KWin in a window of an X server of the session's own (its
  X11 backend), whose root window is KWin's whole screen: pictures of the
  screen are taken there (KWin 6 on a virtual screen draws without OpenGL
  here and takes no screenshots);
- plasma: the same KWin with Plasma's shell, its desktop and its panel
  with the task manager;
- mutter-wayland: mutter on a virtual monitor;
- gnome-shell: GNOME Shell on a virtual monitor, in its unsafe mode, in
  which it answers the tests' questions (shells.py).

DISPLAY, XAUTHORITY and WAYLAND_DISPLAY are set as the compositor sets them
for the programs it starts, so a program started here runs on XWayland
unless it is told otherwise.
"""

import os
import shutil
import stat
from functools import partial

from sessions import Session, wait_for
from shells import GnomeShell


class WaylandSession(Session):
    """`compositor_log` is the compositor's output: what KWin's scripts
    print comes there. With `install`, an executable and the desktop file,
    the game is installed for the session's user before anything starts
    (see Session.install). `shell` is Plasma's shell process or GNOME
    Shell's questions."""

    def __init__(self, name="kwin-wayland", size=(1280, 1024), install=None):
        super().__init__(name, size)
        self.window_manager_name = name
        self.compositor_log = self.path("compositor.log")
        self.shell = None
        self.host = None
        self.screen_pictures = self.kwin or name == "gnome-shell"
        try:
            if install:
                self.install(*install)
            self.start_session_bus()
            self._start_compositor()
            if name == "plasma":
                self._start_plasma_shell()
            elif name == "gnome-shell":
                self.shell.settle()
        except BaseException:
            self.close()
            raise

    def compositor_output(self):
        with open(self.compositor_log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def screenshot(self, path):
        """The whole screen as the compositor shows it, saved as a PNG file."""
        if self.kwin:
            self.run("import", "-silent", "-window", "root", path, env={"DISPLAY": self.host})
        elif self.name == "gnome-shell":
            self.shell.screenshot(path)
        else:
            raise AssertionError(f"{self.name} takes no pictures of its screen here")

    def _start_compositor(self):
        """The compositor, then what it tells its programs (DISPLAY,
        XAUTHORITY, WAYLAND_DISPLAY): GNOME Shell when asked, the others
        through the program they run once they are up."""
        if self.name == "gnome-shell":
            argv, env = self._gnome_shell()
            up, environment = self.shell.answers, self.shell.environment
        else:
            ready = self.path("ready")
            if self.kwin:
                argv, env = self._kwin(self._announcer(ready))
            else:
                argv, env = ["mutter", "--wayland", "--headless", "--virtual-monitor", f"{self.width}x{self.height}",
                             "--wayland-display", "wayland-0", "--", self._announcer(ready)], {}
            up, environment = partial(os.path.exists, ready), partial(self._announced, ready)
        with open(self.compositor_log, "wb") as log:
            self.compositor = self.spawn(argv, env=env, stdout=log, stderr=log)
        wait_for(f"{self.name} and XWayland", lambda: self.compositor.poll() is not None or up(), timeout=60,
                 interval=0.05)
        if self.compositor.poll() is not None:
            raise AssertionError(f"{self.name} ended with exit code {self.compositor.returncode}: "
                                 f"{self.compositor_output()[-2000:]}")
        display, xauthority, wayland = environment()
        self.env.update(DISPLAY=display, WAYLAND_DISPLAY=wayland)
        if xauthority:
            self.env["XAUTHORITY"] = xauthority
        wait_for(f"{self.name} to manage XWayland's windows",
                 lambda: self.run("wmctrl", "-m", check=False).returncode == 0, timeout=20)

    @staticmethod
    def _announced(ready):
        with open(ready) as f:
            return f.read().split("\n")[:3]

    def _announcer(self, ready):
        """A program for the compositor to run once Wayland and XWayland are
        up, with the environment it gives its programs; it stays, since
        mutter ends with the program it was given."""
        announce = self.path("announce")
        with open(announce, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY" "$WAYLAND_DISPLAY" '
                    f'> {ready}.part && mv {ready}.part {ready} && exec sleep infinity\n')
        os.chmod(announce, 0o700)
        return announce

    def _kwin(self, announce):
        # The installed binary carries a file capability that a sandbox may
        # not grant; a plain copy runs.
        kwin = self.path("kwin_wayland")
        shutil.copy("/usr/bin/kwin_wayland", kwin)
        _, self.host = self.start_x_server()
        argv = [kwin, "--x11-display", self.host, "--xwayland", "--width", str(self.width), "--height",
                str(self.height), "--socket", "wayland-0", "--no-lockscreen", "--no-kactivities", announce]
        return argv, {"KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1"}

    def _gnome_shell(self):
        """GNOME Shell headless, as root too: XWayland's socket folder must
        exist for everyone, and the Shell wants a system bus. A private one
        does, and keeps it from the machine's: where logind runs (the Shell
        looks for /run/systemd/seats) it would take logind's session for
        its own."""
        sockets = "/tmp/.X11-unix"
        if not os.path.isdir(sockets):
            os.makedirs(sockets)
            os.chmod(sockets, 0o777 | stat.S_ISVTX)
        self.shell = GnomeShell(self)
        argv = ["gnome-shell", "--headless", "--wayland", "--unsafe-mode", "--virtual-monitor",
                f"{self.width}x{self.height}", "--wayland-display", "wayland-0"]
        return argv, {"DBUS_SYSTEM_BUS_ADDRESS": self.start_bus()}

    def _start_plasma_shell(self, timeout=60):
        """Plasma's shell on KWin, as a Plasma session starts it: the
        accessibility bus first (the task manager is read through it), the
        cache of the desktop files, built as Plasma's menu reads them (its
        prefix), the activity manager, then the shell on Wayland itself, so
        that its task manager lists every window."""
        from kwin import KWin
        self.env["XDG_MENU_PREFIX"] = "plasma-"
        self.start_accessibility_bus()
        self.run("kbuildsycoca6", "--noincremental", timeout=60)
        self.spawn(["/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"])
        self.shell = self.spawn(["plasmashell", "--no-respawn"], env={"QT_QPA_PLATFORM": "wayland"})
        kwin = KWin(self)
        wait_for("Plasma's panel", lambda: self.shell.poll() is not None or any(
            w["dock"] and w["pid"] == self.shell.pid for w in kwin.windows()), timeout, interval=0.5)
        if self.shell.poll() is not None:
            raise AssertionError(f"plasmashell ended with exit code {self.shell.returncode}")
