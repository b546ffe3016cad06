#!/usr/bin/env python3
"""End-to-end test: the real quarvel executable on its own X server with a
window manager, played with real key presses and mouse clicks, watched
through its windows' names, places and pixels.

    quarvel_e2e.py [EXECUTABLE] [--scale N]

Without EXECUTABLE it tests the installed game (/usr/games/quarvel or
/usr/bin/quarvel). With --scale it plays no game but starts the program on
desktops of those scales: at 2 (192 dpi) every window must be exactly twice
its size and its text twice as large, at 1.25 (120 dpi) exactly as at 96 dpi.
"""

import argparse
import math
import os
import shutil
import sys
import time

import board
from xsession import XSession, wait_for

SPLASH, CONFIRM, ALERT = "Bienvenue à Quarvel", "Confirmation", "Alerte !"
WINNER, DRAW, CONTACT = "Félicitations..", "Egalité..", "Contact.."
DIALOGS = (SPLASH, CONFIRM, ALERT, WINNER, DRAW, CONTACT)
BOARD = "board"
CLIENT_SIZES = {SPLASH: (561, 265), BOARD: (745, 489), CONFIRM: (278, 98),
                ALERT: (224, 147), WINNER: (357, 192), DRAW: (334, 166), CONTACT: (454, 239)}

RED, YELLOW, WHITE = (255, 0, 0), (255, 255, 0), (255, 255, 255)

# Places fixed by the windows' layouts, in client pixels at 96 dpi.
TURN_CENTRE = (528 + 88 + 20, 16 + 16)        # S43 inside Panel1
CLOCK_BOX = (56, 64, 79, 24)                   # tps
WINNER_DISC_CENTRE = (160 + 16, 64 + 16)       # Form5.S
DRAW_DISC_CENTRES = ((80 + 20, 24 + 24), (216 + 20, 24 + 24))  # Shape1, Shape2
YES_BUTTON_CENTRE = (32 + 37, 64 + 12)         # Form3.Button1 "&Oui"
QUESTION_BOX = (64, 24, 142, 13)               # Form3.Label1

# Long enough for several ticks of every timer of the board.
QUIET_SECONDS = 1.5


class Quarvel:
    """One run of the program in the session."""

    def __init__(self, session, executable, scale=1):
        self.x = session
        self.scale = scale
        self.log = open(os.path.join(session.home, "quarvel.log"), "w+b")
        self.process = session.spawn([executable], stdout=self.log, stderr=self.log)
        self.places = {}
        self.discs = {}

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def forms(self):
        """Visible windows by title; the board, whose title scrolls, as BOARD."""
        found = {}
        for window in self.x.windows(self.process.pid):
            found[window.title if window.title in DIALOGS else BOARD] = window
        return found

    def wait_visible(self, name, timeout=5.0):
        window = wait_for(f"window {name!r}", lambda: self.forms().get(name), timeout)
        # The client area reaches its place once the frame is on.
        self.places[name] = wait_for(f"{name!r} placed", lambda: self._placed(window))
        return window

    def _placed(self, window):
        try:
            self.x.frame_extents(window)
            return self.x.geometry(window)
        except (IndexError, ValueError):
            return None

    def covers(self, name, x, y):
        """Whether the window `name`, frame included, lies over screen point x, y."""
        left, top, width, height = self.places[name]
        f_left, f_right, f_top, f_bottom = self.x.frame_extents(self.forms()[name])
        return (left - f_left <= x < left + width + f_right
                and top - f_top <= y < top + height + f_bottom)

    def wait_hidden(self, name, timeout=5.0):
        wait_for(f"window {name!r} to go", lambda: name not in self.forms(), timeout)

    def point(self, name, x, y):
        """Screen position of a client point of a visible window."""
        left, top, _, _ = self.places[name]
        return left + x * self.scale, top + y * self.scale

    def colour_at(self, name, x, y):
        sx, sy = self.point(name, x, y)
        return self.x.grab(sx, sy, 1, 1).pixel(sx, sy)

    def clock_pixels(self):
        x, y, w, h = CLOCK_BOX
        sx, sy = self.point(BOARD, x, y)
        s = self.scale
        return self.x.grab(sx, sy, w * s, h * s).data

    def exit_code(self, timeout=5.0):
        wait_for("the program to end", lambda: self.process.poll() is not None, timeout)
        return self.process.returncode


class Checks:
    """Numbered results in the Test Anything Protocol's form."""

    def __init__(self):
        self.count = 0

    def ok(self, condition, description):
        self.count += 1
        if not condition:
            raise AssertionError(description)
        print(f"ok {self.count} - {description}", flush=True)


def expect_centred(game, checks, name):
    """First showing: the outer window centred on the desktop's work area.

    On a scaled desktop the program reckons in its own, scaled pixels while
    the window manager draws the frame unscaled, so there the centre may be
    off by the frame's size, and no more."""
    window = game.forms()[name]

    def measure():
        left, top, width, height = game.places[name] = game.x.geometry(window)
        f_left, f_right, f_top, f_bottom = game.x.frame_extents(window)
        area_x, area_y, area_w, area_h = game.x.work_area()
        outer_w, outer_h = width + f_left + f_right, height + f_top + f_bottom
        want = (area_x + max(0, (area_w - outer_w) // 2), area_y + max(0, (area_h - outer_h) // 2))
        return want, (left - f_left, top - f_top), (width, height), (f_left, f_right, f_top, f_bottom)
    def centred(measured):
        want, got, _, (f_left, f_right, f_top, f_bottom) = measured
        if game.scale == 1:
            return got == want
        return abs(got[0] - want[0]) <= f_left + f_right and abs(got[1] - want[1]) <= f_top + f_bottom

    # A program that placed its window before the window manager told the
    # frame's size may move it once more when it learns it.
    measured = [measure()]
    try:
        wait_for(f"{name!r} centred", lambda: centred(measured[-1]) or measured.append(measure()),
                 timeout=2, interval=0.05)
    except AssertionError:
        pass
    want, got, (width, height), (f_left, f_right, f_top, f_bottom) = measured[-1]
    size = tuple(v * game.scale for v in CLIENT_SIZES[name])
    checks.ok((width, height) == size, f"{name!r} has a {size[0]}x{size[1]} client area "
              f"(got {width}x{height})")
    if game.scale == 1:
        checks.ok(centred(measured[-1]), f"{name!r} centred at {want[0]},{want[1]} (got {got[0]},{got[1]}; "
                  f"frame {f_left},{f_right},{f_top},{f_bottom})")
    else:
        checks.ok(centred(measured[-1]), f"{name!r} centred at {want[0]},{want[1]} give or take the frame "
                  f"(got {got[0]},{got[1]})")


def run_main_game(session, executable, checks):
    game = Quarvel(session, executable)
    try:
        start_and_play(game, checks)
        win_and_replay(game, checks)
        draw(game, checks)
        full_column(game, checks)
        contact_and_quit(game, checks)
    except AssertionError:
        print(game.output(), file=sys.stderr)
        raise


def start_and_play(game, checks):
    game.wait_visible(SPLASH, timeout=15)
    checks.ok(list(game.forms()) == [SPLASH], "at start only the splash window is visible")
    expect_centred(game, checks, SPLASH)

    game.x.key("j")
    game.wait_visible(BOARD, timeout=10)
    game.wait_hidden(SPLASH)
    checks.ok(list(game.forms()) == [BOARD], "J leads to the board; the splash window is gone")
    expect_centred(game, checks, BOARD)
    expect_board(game, {}, RED)
    checks.ok(True, "at first display all 42 discs are white and red moves first")

    game.discs = play(game, "4", RED)
    expect_board(game, game.discs, YELLOW)
    checks.ok(True, "column 4 takes a red disc in S4; the turn indicator turns yellow")


def play(game, columns, first, discs=None):
    """Clicks the column buttons of `columns` in one burst; returns the
    discs the board must then show. X delivers the clicks in order and the
    program takes them one at a time, so no click is lost or reordered."""
    after = board.play(columns, first, discs)
    game.x.click_all([game.point(BOARD, *board.button_centre(int(c))) for c in columns])
    return after


def board_colours(game):
    shot = game.x.grab(*game.places[BOARD])
    discs = {n: shot.pixel(*game.point(BOARD, *board.disc_centre(n))) for n in range(1, 43)}
    return discs, shot.pixel(*game.point(BOARD, *TURN_CENTRE))


def expect_board(game, discs, turn, timeout=3.0, under=None):
    """Waits until the board shows exactly `discs` (the rest white) and the
    turn indicator shows `turn`. With `under`, the discs that this window
    covers are not looked at."""
    hidden = set()
    if under:
        hidden = {n for n in range(1, 43)
                  if game.covers(under, *game.point(BOARD, *board.disc_centre(n)))}
    want = ({n: discs.get(n, WHITE) for n in range(1, 43) if n not in hidden}, turn)
    seen = [None]

    def probe():
        shown, shown_turn = board_colours(game)
        seen[0] = ({n: c for n, c in shown.items() if n not in hidden}, shown_turn)
        return seen[0] == want
    try:
        wait_for("the board", probe, timeout)
    except AssertionError:
        (shown, shown_turn), (wanted, wanted_turn) = seen[0], want
        wrong = {f"S{n}": board.colour_name(shown[n]) for n in shown if shown[n] != wanted[n]}
        raise AssertionError(f"board differs: {wrong}; turn {board.colour_name(shown_turn)}, "
                             f"expected {board.colour_name(wanted_turn)}") from None


def win_and_replay(game, checks):
    before = game.clock_pixels()
    wait_for("the clock to tick", lambda: game.clock_pixels() != before, timeout=3)
    game.discs = play(game, "24242", YELLOW, game.discs)
    expect_board(game, game.discs, RED)
    game.x.click_all([game.point(BOARD, *board.button_centre(4))])
    game.wait_visible(WINNER)
    expect_centred(game, checks, WINNER)
    checks.ok(game.colour_at(WINNER, *WINNER_DISC_CENTRE) == RED,
              f"four red in column 4: {WINNER!r} shows a red disc")
    expect_board(game, {}, YELLOW, timeout=0, under=WINNER)
    checks.ok(True, "the board behind the winner window is already empty; yellow to move")
    frozen = game.clock_pixels()
    deadline = time.monotonic() + QUIET_SECONDS
    while time.monotonic() < deadline:
        if game.clock_pixels() != frozen:
            raise AssertionError("the clock moved after the win")
    checks.ok(True, "the clock stands still after the win")

    game.x.key("Return")
    game.wait_hidden(WINNER)
    expect_board(game, {}, YELLOW, timeout=0)
    before = game.clock_pixels()
    wait_for("the clock to run again", lambda: game.clock_pixels() != before, timeout=3)
    checks.ok(True, "Enter presses \"&Rejouer\": the winner window goes, the clock runs again")


def draw(game, checks):
    last = len(board.DRAW_SEQUENCE) - 1
    discs = play(game, board.DRAW_SEQUENCE[:last], YELLOW)
    expect_board(game, discs, RED)
    board.play(board.DRAW_SEQUENCE[last:], RED, discs)
    game.x.click_all([game.point(BOARD, *board.button_centre(int(board.DRAW_SEQUENCE[last])))])
    game.wait_visible(DRAW)
    expect_centred(game, checks, DRAW)
    checks.ok(WINNER not in game.forms(), "a full board without four opens no winner window")
    checks.ok([game.colour_at(DRAW, *c) for c in DRAW_DISC_CENTRES] == [YELLOW, RED],
              f"{DRAW!r} shows a yellow and a red disc")
    expect_board(game, {}, YELLOW, timeout=0, under=DRAW)
    checks.ok(True, "the board behind the draw window is already empty")
    game.x.key("Return")
    game.wait_hidden(DRAW)
    expect_board(game, {}, YELLOW, timeout=0)
    checks.ok(True, "Enter presses \"&Rejouer\" on the draw window; the board is empty")


def full_column(game, checks):
    discs = play(game, "111111", YELLOW)
    expect_board(game, discs, YELLOW)
    game.x.click_all([game.point(BOARD, *board.button_centre(1))])
    game.wait_visible(ALERT)
    expect_centred(game, checks, ALERT)
    game.x.key("Return")
    game.wait_hidden(ALERT)
    expect_board(game, discs, YELLOW, timeout=0)
    checks.ok(True, f"a click on a full column opens {ALERT!r}, which Enter (\"&Ok\") "
              "closes; no disc and no turn changed")


def contact_and_quit(game, checks):
    game.x.key("alt+c")
    game.wait_visible(CONTACT)
    expect_centred(game, checks, CONTACT)
    game.x.key("alt+f")
    game.wait_hidden(CONTACT)
    checks.ok(True, "Alt+C opens the contact window, Alt+F (\"&Fermer\") closes it")

    game.x.key("alt+q")
    game.wait_visible(CONFIRM)
    expect_centred(game, checks, CONFIRM)
    game.x.key("Return")
    game.wait_hidden(CONFIRM)
    checks.ok(game.process.poll() is None and BOARD in game.forms(),
              "Alt+Q asks to confirm; Enter answers \"&Non\" and the game goes on")

    game.x.key("alt+q")
    game.wait_visible(CONFIRM)
    game.x.click(*game.point(CONFIRM, *YES_BUTTON_CENTRE))
    checks.ok(game.exit_code() == 0, "\"&Oui\" ends the program with exit code 0")
    output = game.output()
    checks.ok(output == "", f"the program wrote nothing on its terminal (got {output!r})")


def run_close_requests(session, executable, checks):
    game = Quarvel(session, executable)
    session.request_close(game.wait_visible(SPLASH, timeout=15))
    checks.ok(game.exit_code(timeout=3) == 0, "a close request on the splash window ends "
              "the program at once, with exit code 0")

    game = Quarvel(session, executable)
    game.wait_visible(SPLASH, timeout=15)
    game.x.key("j")
    session.request_close(game.wait_visible(BOARD, timeout=10))
    game.wait_visible(CONFIRM)
    checks.ok(BOARD in game.forms(), "a close request on the board asks to confirm "
              "and keeps the board")
    game.x.key("alt+o")
    checks.ok(game.exit_code() == 0, "Alt+O (\"&Oui\") ends the program with exit code 0")


def whole_factor(scale):
    """The factor the program scales by: the nearest whole number, a half
    rounded down, so 1.25 and 1.5 stay 1 and 2 doubles."""
    return max(1, math.ceil(scale - 0.5))


def ink_size(shot, background):
    """Width and height of the box around every pixel that is not `background`."""
    xs, ys = set(), set()
    for y in range(shot.y, shot.y + shot.height):
        for x in range(shot.x, shot.x + shot.width):
            if shot.pixel(x, y) != background:
                xs.add(x)
                ys.add(y)
    return (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else (0, 0)


def run_scaled(executable, scale, checks, reference=None):
    """Starts the program on a desktop of `scale` (dpi = 96 x scale) and
    returns the size of the quit question's text. With `reference`, that
    size at 96 dpi, checks the text grew by the window's factor: a face
    without glyphs for the scaled screen would keep its 96 dpi size and
    only spread out."""
    session = XSession(dpi=round(96 * scale), size=(2560, 2048))
    factor = whole_factor(scale)
    try:
        game = Quarvel(session, executable, scale=factor)
        game.wait_visible(SPLASH, timeout=15)
        expect_centred(game, checks, SPLASH)
        game.x.key("j")
        game.wait_visible(BOARD, timeout=10)
        expect_centred(game, checks, BOARD)
        checks.ok(game.colour_at(BOARD, *TURN_CENTRE) == RED,
                  f"at {scale}x the turn indicator is where the layout puts it, scaled")
        game.x.key("alt+q")
        game.wait_visible(CONFIRM)
        x, y, w, h = QUESTION_BOX
        sx, sy = game.point(CONFIRM, x, y)
        face = game.colour_at(CONFIRM, 2, 2)
        size = ink_size(game.x.grab(sx, sy, w * factor, h * factor), face)
        if reference is not None:
            ratios = [a / b for a, b in zip(size, reference)]
            checks.ok(all(0.9 * factor <= r <= 1.1 * factor for r in ratios),
                      f"at {scale}x the text \"Voulez vous vraiment quitter ?\" is "
                      f"{factor} times its 96 dpi size {reference} (got {size})")
        game.x.key("alt+o")
        checks.ok(game.exit_code() == 0, f"at {scale}x \"&Oui\" ends the program")
        return size
    finally:
        session.close()


def installed_executable():
    for candidate in (shutil.which("quarvel"), "/usr/games/quarvel", "/usr/bin/quarvel"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("quarvel is not installed and no executable was given")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable", nargs="?")
    parser.add_argument("--scale", type=float, action="append",
                        help="check the windows' sizes on a desktop of this scale instead")
    args = parser.parse_args()
    executable = os.path.abspath(args.executable) if args.executable else installed_executable()
    checks = Checks()
    if args.scale:
        reference = run_scaled(executable, 1, checks)
        for scale in args.scale:
            run_scaled(executable, scale, checks, reference)
    else:
        session = XSession()
        try:
            run_main_game(session, executable, checks)
            run_close_requests(session, executable, checks)
        finally:
            session.close()
    print(f"1..{checks.count}")


if __name__ == "__main__":
    main()
