"""The real program in a session, as the end-to-end scripts drive it: its
windows by caption, their places, their pixels, real keys and clicks, its
exit status and output; the checks the scripts count; what the board must
show after a sequence of moves."""

import contextlib
import os
import signal
import sys

import board
from layout import BOARD, CLIENT_SIZES, CLOCK_BOX, TURN_CENTRE, WHITE, button_centre, disc_centre, form_of
from sessions import Skip, poll, wait_for
from windows import Screen, WindowManager


class Quarvel:
    """One run of the program in the session. With `argv0` the program is
    started under that name, as a launcher may start it (some give none).
    `screen` shows its windows and takes its input: the X side's (Screen)
    unless another is given, as for a program on Wayland itself."""

    def __init__(self, session, executable, scale=1, env=None, argv0=None, screen=None):
        self.session = session
        self.screen = screen or Screen(session)
        self.manager = WindowManager(session)
        self.scale = scale
        self.log = open(session.path(f"quarvel-{len(session.processes)}.log"), "w+b")
        self.process = session.spawn([executable if argv0 is None else argv0], executable=executable,
                                     stdout=self.log, stderr=self.log, env=env)
        self.places = {}

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    @contextlib.contextmanager
    def output_on_error(self):
        """What the program wrote goes to stderr when the steps inside fail."""
        try:
            yield
        except BaseException:
            if self.process.poll() is None:
                print("# the program still ran; its output:", file=sys.stderr)
            print(self.output(), file=sys.stderr)
            raise

    def forms(self):
        """Visible windows by caption; the board, whose caption scrolls, as BOARD."""
        return {form_of(title): window for window, pid, title in self.screen.managed() if pid == self.process.pid}

    def wait_visible(self, name, timeout=5.0):
        window = wait_for(f"window {name!r}", lambda: self.forms().get(name), timeout)
        # The client area reaches its place once the frame is on.
        self.places[name] = wait_for(f"{name!r} placed", lambda: self._placed(window))
        return window

    def _placed(self, window):
        try:
            self.screen.frame_extents(window)
            return self.screen.geometry(window)
        except (IndexError, ValueError):
            return None

    def wait_hidden(self, name, timeout=5.0):
        wait_for(f"window {name!r} to go", lambda: name not in self.forms(), timeout)

    def covers(self, name, x, y):
        """Whether the window `name`, frame included, lies over screen point x, y."""
        left, top, width, height = self.places[name]
        f_left, f_right, f_top, f_bottom = self.screen.frame_extents(self.forms()[name])
        return (left - f_left <= x < left + width + f_right
                and top - f_top <= y < top + height + f_bottom)

    def point(self, name, x, y):
        """Screen position of a client point of a visible window."""
        left, top, _, _ = self.places[name]
        return left + x * self.scale, top + y * self.scale

    def grab(self, name, x, y, width, height):
        """A box of a window's client area, in its layout's pixels."""
        s = self.scale
        return self.screen.grab(self.forms()[name], x * s, y * s, width * s, height * s)

    def colour_at(self, name, x, y):
        s = self.scale
        return self.screen.grab(self.forms()[name], x * s, y * s, 1, 1).pixel(x * s, y * s)

    def clock_pixels(self):
        return self.grab(BOARD, *CLOCK_BOX).data

    def click(self, name, *points):
        """Clicks client points of a window in one go."""
        self.screen.click_all([self.point(name, x, y) for x, y in points])

    def key(self, *keys):
        self.screen.key(*keys)

    def exit_code(self, timeout=5.0):
        wait_for("the program to end", lambda: self.process.poll() is not None, timeout)
        return self.process.returncode


class Checks:
    """Numbered results in the Test Anything Protocol's form. A failed check
    does not end the run, so that one run shows every check whose outcome
    does not depend on it; run_checked fails the run at its end."""

    def __init__(self):
        self.count = 0
        self.failed = []

    def ok(self, condition, description):
        self.count += 1
        if not condition:
            self.failed.append(self.count)
        print(f"{'ok' if condition else 'not ok'} {self.count} - {description}", flush=True)
        return bool(condition)


def changes(probe, timeout):
    """Whether probe() gives something other than its first value within
    `timeout` seconds."""
    first = probe()
    return bool(poll(lambda: probe() != first, timeout))


def expect_centred(game, checks, name):
    """First showing: the client area has the layout's size, and the window
    with its frame is centred on the work area, as the window manager
    reports both.

    On a scaled desktop the program reckons in its own, scaled pixels while
    the window manager draws the frame unscaled, so there the centre may be
    off by the frame's size, and no more."""
    window = game.forms()[name]

    def measure():
        game.places[name] = game.screen.geometry(window)
        (x, y, width, height), (area_x, area_y, area_w, area_h) = game.manager.outer(window)
        want = (area_x + max(0, (area_w - width) // 2), area_y + max(0, (area_h - height) // 2))
        slack = (width - game.places[name][2], height - game.places[name][3])
        return want, (x, y), slack

    def centred(measured):
        want, got, slack = measured
        if game.scale == 1:
            return got == want
        return abs(got[0] - want[0]) <= slack[0] and abs(got[1] - want[1]) <= slack[1]

    # A program that placed its window before the window manager told the
    # frame's size may move it once more when it learns it.
    measured = [measure()]
    try:
        wait_for(f"{name!r} centred", lambda: centred(measured[-1]) or measured.append(measure()),
                 timeout=2, interval=0.05)
    except AssertionError:
        pass
    want, got, slack = measured[-1]
    width, height = game.places[name][2:]
    size = tuple(v * game.scale for v in CLIENT_SIZES[name])
    checks.ok((width, height) == size, f"{name!r} has a {size[0]}x{size[1]} client area "
              f"(got {width}x{height})")
    margin = "" if game.scale == 1 else " give or take the frame"
    return checks.ok(centred(measured[-1]), f"{name!r} centred at {want[0]},{want[1]}{margin} "
                     f"(got {got[0]},{got[1]}; frame adds {slack[0]}x{slack[1]})")


def play(game, columns, first, discs=None):
    """Clicks the column buttons of `columns` in one burst; returns the
    discs the board must then show. X delivers the clicks in order and the
    program takes them one at a time, so no click is lost or reordered."""
    after = board.play(columns, first, discs)
    game.click(BOARD, *[button_centre(int(c)) for c in columns])
    return after


def board_colours(game):
    shot = game.grab(BOARD, 0, 0, *CLIENT_SIZES[BOARD])
    s = game.scale
    discs = {n: shot.pixel(*(v * s for v in disc_centre(n))) for n in range(1, 43)}
    return discs, shot.pixel(*(v * s for v in TURN_CENTRE))


def show_board(game, discs, turn, timeout=3.0, under=None):
    """Waits until the board shows exactly `discs` (the rest white) and the
    turn indicator shows `turn`. With `under`, the discs that this window
    covers are not looked at. Returns "" when it does, or what differs."""
    hidden = set()
    if under:
        hidden = {n for n in range(1, 43) if game.covers(under, *game.point(BOARD, *disc_centre(n)))}
    want = ({n: discs.get(n, WHITE) for n in range(1, 43) if n not in hidden}, turn)
    seen = [None]

    def probe():
        try:
            shown, shown_turn = board_colours(game)
        except AssertionError:
            # A window still being mapped or moved in, as after a restore,
            # can be grabbed short: it is looked at again.
            return False
        seen[0] = ({n: c for n, c in shown.items() if n not in hidden}, shown_turn)
        return seen[0] == want
    try:
        wait_for("the board", probe, timeout)
        return ""
    except AssertionError:
        if seen[0] is None:
            return "was never grabbed whole"
        (shown, shown_turn), (wanted, wanted_turn) = seen[0], want
        wrong = {f"S{n}": board.colour_name(shown[n]) for n in shown if shown[n] != wanted[n]}
        return (f"differs: {wrong}; turn {board.colour_name(shown_turn)}, "
                f"expected {board.colour_name(wanted_turn)}")


# The bound for the board to show a burst of 41 clicks on a busy machine.
BURST_SECONDS = 12


def expect_board(game, checks, discs, turn, what, timeout=3.0, under=None):
    """A check that the board shows `discs` and `turn` (see show_board)."""
    differs = show_board(game, discs, turn, timeout, under)
    return checks.ok(not differs, f"{what}" + (f" (the board {differs})" if differs else ""))


# The exit status of a skipped run, as ctest is told (SKIP_RETURN_CODE).
SKIP_CODE = 77


def run_checked(bound_seconds, body):
    """Runs body(checks) with Checks, prints the plan line, and ends the
    script with a failure when a check failed. A runner's SIGTERM, or the
    script's own bound, ends it through its clean-up, before a runner would
    kill it outright."""
    def out_of_time(*_):
        raise AssertionError(f"the test ran past its bound of {bound_seconds} s")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(bound_seconds)
    checks = Checks()
    try:
        body(checks)
    except Skip as skipped:
        print(f"1..0 # SKIP {skipped}")
        sys.exit(SKIP_CODE)
    except BaseException:
        print(f"1..{checks.count}")
        raise
    print(f"1..{checks.count}")
    if checks.failed:
        sys.exit(f"{len(checks.failed)} of {checks.count} checks failed: {checks.failed}")


def report_folder(path):
    """A folder for a run's readings and pictures, emptied of an earlier run's."""
    if path:
        os.makedirs(path, exist_ok=True)
        for name in os.listdir(path):
            if name.endswith((".png", ".json", ".txt")):
                os.remove(os.path.join(path, name))
    return path
