#!/usr/bin/env python3
"""The real program beside the other parts of a desktop: a sound server
that stops answering, and a launcher that gives the program no name.

    neighbour_e2e.py EXECUTABLE

On a private X server (Xvfb on a display number of its own) with openbox
and a PulseAudio server of its own whose only output is a null sink, the
game is started with an empty argv[0] and played to its board. With the
sound server stopped (SIGSTOP), "&Contact" and "&Quitter" still open
their windows and the clock still counts; once it is resumed, the alert is
heard again on the server; stopped once more, the game still quits at
once with exit code 0. Every wait is a poll with a bound. Needs Xvfb,
openbox, xdotool, x11-utils, pulseaudio, pulseaudio-utils, sox and
Pillow.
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

from PIL import ImageGrab

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)

BOARD_SIZE = (745, 489)
CLOCK_BOX = (56, 64, 79, 24)    # the board's tps, in its client area
CONTACT = "Contact.."
CONFIRM = "Confirmation"
BOUND = 5.0                     # seconds any window or sound may take


def _die_with_parent(sig=signal.SIGTERM):
    _libc.prctl(PR_SET_PDEATHSIG, sig)


def wait_for(what, probe, timeout=BOUND, interval=0.02):
    """Calls probe() until it returns something true and returns that; after
    `timeout` seconds raises AssertionError naming what was awaited."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Session:
    """Xvfb, openbox and a PulseAudio server with a null sink, in a private
    folder that is the session's HOME and XDG_RUNTIME_DIR. Every process
    started here gets SIGTERM (the sound server SIGKILL) should the test
    die, and close() ends them."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="quarvel-neighbour-")
        os.chmod(self.home, 0o700)
        self.processes = []
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DBUS_", "PULSE_", "ALSA_", "CANBERRA_"))
                    and k not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "RESOURCE_NAME")}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=self.home, LC_ALL="C.UTF-8")
        try:
            self._start_x()
            self._start_sound_server()
        except BaseException:
            self.close()
            raise

    def _start_x(self):
        read_end, write_end = os.pipe()
        x = self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                        "-screen", "0", "1280x1024x24", "-dpi", "96"], pass_fds=(write_end,))
        os.close(write_end)
        text = b""
        deadline = time.monotonic() + 10
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                raise AssertionError(f"Xvfb gave no display number (exit {x.poll()})")
            text += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + text.decode().strip()
        self.spawn(["openbox", "--sm-disable"])
        wait_for("openbox", lambda: self.run("wmctrl", "-l", check=False).returncode == 0, timeout=30)

    def _start_sound_server(self):
        # Without norewinds the null sink writes a stream that starts in an
        # underrun (libcanberra's do) back into its past, which its monitor
        # has already recorded as silence.
        self.sound_server = self.spawn([
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
            "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=nullsink norewinds=true",
            "--load=module-always-sink"],
            # A stopped server would keep a SIGTERM pending.
            death_signal=signal.SIGKILL)
        wait_for("the sound server", lambda: self.run("pactl", "info", check=False).returncode == 0,
                 timeout=10)
        self.run("pactl", "set-default-sink", "nullsink")

    def stop_sound_server(self):
        os.kill(self.sound_server.pid, signal.SIGSTOP)

    def resume_sound_server(self):
        os.kill(self.sound_server.pid, signal.SIGCONT)

    def spawn(self, argv, death_signal=signal.SIGTERM, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=self.env, preexec_fn=lambda: _die_with_parent(death_signal), **kwargs)
        self.processes.append(process)
        return process

    def run(self, *argv, check=True):
        return subprocess.run(argv, env=self.env, capture_output=True, check=check, timeout=20)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGCONT)
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    # What the screen shows.

    def windows(self, pid):
        """{caption: window id} of the program's mapped top-level windows."""
        out = self.run("wmctrl", "-l", "-p").stdout.decode("utf-8", "replace")
        found = {}
        for line in out.splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 4 and parts[2] == str(pid):
                found[parts[4] if len(parts) > 4 else ""] = parts[0]
        return found

    def client_area(self, window):
        """Left, top, width and height of a window's client area."""
        out = self.run("xwininfo", "-id", window).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def grab(self, left, top, width, height):
        return ImageGrab.grab(bbox=(left, top, left + width, top + height),
                              xdisplay=self.env["DISPLAY"]).tobytes()

    def key(self, *keys):
        self.run("xdotool", "key", *keys)


class Recorder:
    """Records the null sink's monitor: what the session's speakers play."""

    def __init__(self, session):
        self.session = session
        self.path = os.path.join(session.home, "monitor.raw")
        self.file = open(self.path, "wb")
        self.process = session.spawn(["parec", "-d", "nullsink.monitor", "--format=s16le",
                                      "--rate=44100", "--channels=2", "--latency-msec=20"],
                                     stdout=self.file)
        wait_for("the recording", lambda: os.path.getsize(self.path) > 0)

    def mark(self):
        """A point in the recording, in bytes, whole frames."""
        self.file.flush()
        return os.path.getsize(self.path) // 4 * 4

    def loudest(self, start, end=None):
        """sox's maximum amplitude, 0 to 1, of the recording from `start`."""
        with open(self.path, "rb") as f:
            f.seek(start)
            data = f.read() if end is None else f.read(end - start)
        part = f"{self.path}.{start}"
        with open(part, "wb") as f:
            f.write(data[:len(data) // 4 * 4])
        out = self.session.run("sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2",
                               part, "-n", "stat").stderr.decode()
        found = re.search(r"Maximum amplitude:\s+([-0-9.]+)", out)
        if not found:
            raise AssertionError(f"sox said: {out}")
        return float(found.group(1))

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=5)
        self.file.close()


class Game:
    """The program, started with an empty argv[0] as some launchers start
    programs; what it writes on its terminal goes to a file."""

    def __init__(self, session, executable):
        self.session = session
        self.log_path = os.path.join(session.home, "quarvel.log")
        with open(self.log_path, "wb") as log:
            self.process = session.spawn([""], executable=executable, stdout=log, stderr=log)

    def window(self, caption):
        return wait_for(f"the window {caption!r}",
                        lambda: self.session.windows(self.process.pid).get(caption))

    def wait_gone(self, caption):
        wait_for(f"the window {caption!r} to go",
                 lambda: caption not in self.session.windows(self.process.pid))

    def board(self):
        """The board window: its caption scrolls, its size does not."""
        def find():
            for window in self.session.windows(self.process.pid).values():
                if self.session.client_area(window)[2:] == BOARD_SIZE:
                    return window
            return None
        return wait_for("the board window", find)

    def output(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace")


class Checks:
    def __init__(self):
        self.failed = 0

    def ok(self, condition, what):
        print(("ok - " if condition else "not ok - ") + what, flush=True)
        self.failed += 0 if condition else 1


def timed(what, action, probe, checks):
    """Runs `action`, then polls `probe`; says how long it took."""
    start = time.monotonic()
    action()
    wait_for(what, probe)
    checks.ok(True, f"{what} ({(time.monotonic() - start) * 1000:.0f} ms after the key)")


def clock_moves(session, board, checks, when):
    left, top, _, _ = session.client_area(board)
    box = (left + CLOCK_BOX[0], top + CLOCK_BOX[1], CLOCK_BOX[2], CLOCK_BOX[3])
    first = session.grab(*box)
    try:
        wait_for("the clock to move", lambda: session.grab(*box) != first, timeout=3)
        checks.ok(True, f"the board's clock counts on {when}")
    except AssertionError:
        checks.ok(False, f"the board's clock counts on {when}")


def wait_for_quiet(recorder):
    """Until a stretch of 0.3 s is silent: what the server owed is played."""
    def quiet():
        start = recorder.mark()
        time.sleep(0.3)
        return recorder.loudest(start) == 0
    wait_for("the sound server to fall silent", quiet, timeout=10, interval=0)


def run(executable, checks):
    session = Session()
    try:
        game = Game(session, executable)
        splash = game.window("Bienvenue à Quarvel")
        wm_class = session.run("xprop", "-id", splash, "WM_CLASS").stdout.decode().strip()
        checks.ok(wm_class.endswith('"quarvel", "Quarvel"'),
                  f"started with an empty argv[0], the windows still carry the program's class ({wm_class})")
        session.key("alt+j")
        board = game.board()

        session.stop_sound_server()
        timed("with the sound server stopped, \"&Contact\" opens the contact window",
              lambda: session.key("alt+c"), lambda: CONTACT in session.windows(game.process.pid), checks)
        clock_moves(session, board, checks, "while the alert waits on the stopped server")
        session.key("alt+f")
        game.wait_gone(CONTACT)
        timed("with the sound server stopped, \"&Quitter\" opens the confirmation",
              lambda: session.key("alt+q"), lambda: CONFIRM in session.windows(game.process.pid), checks)
        session.key("alt+n")
        game.wait_gone(CONFIRM)

        session.resume_sound_server()
        recorder = Recorder(session)
        try:
            wait_for_quiet(recorder)
            key = recorder.mark()
            session.key("alt+c")
            game.window(CONTACT)
            try:
                wait_for("the alert on the server", lambda: recorder.loudest(key) >= 0.05)
            except AssertionError:
                pass
            heard = recorder.loudest(key)
            checks.ok(heard >= 0.05, f"once the server is resumed, the alert is heard again "
                                     f"(maximum amplitude {heard})")
        finally:
            recorder.stop()
        session.key("alt+f")
        game.wait_gone(CONTACT)

        session.stop_sound_server()
        session.key("alt+c")
        game.window(CONTACT)
        session.key("alt+f")
        game.wait_gone(CONTACT)
        session.key("alt+q")
        game.window(CONFIRM)
        start = time.monotonic()
        session.key("alt+o")
        try:
            code = game.process.wait(timeout=BOUND)
        except subprocess.TimeoutExpired:
            code = None
        checks.ok(code == 0, f"with alerts waiting on the stopped server, \"&Oui\" ends the program at once "
                             f"with exit code 0 (exit code {code} after {time.monotonic() - start:.2f} s)")
        output = game.output()
        checks.ok(output == "", f"the program wrote nothing on its terminal (got {output!r})")
    finally:
        session.close()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    checks = Checks()
    try:
        run(os.path.abspath(sys.argv[1]), checks)
    except AssertionError as e:
        checks.ok(False, str(e))
    sys.exit(1 if checks.failed else 0)


if __name__ == "__main__":
    main()
