#!/usr/bin/env python3
"""End-to-end test of what the window manager's focus does to the game, with
the real activation delay: another program's window takes the focus, then a
click back into one of the game's windows.

    activation_e2e.py EXECUTABLE

Two ways back: a click on the window's title bar, which reaches the game
only as the window manager's activation, and a click into the window.
- A click on the splash window's title bar while the quit confirmation is
  the game's focused window, coming from the other program, restarts the
  loading count: the board comes up a whole loading after the click.
- Coming back from the other program to the board, which had the focus,
  leaves the clock running; a click on the board's title bar or into the
  board while the contact window has the game's focus restarts the clock.
- The board's scrolling caption reaches the real window's title.
"""

import os
import sys
import time

from game import Quarvel, run_checked
from layout import BOARD, BOARD_PICTURE, CLOCK_BOX, CONTACT, CONTACT_BUTTON, PLAY_BUTTON, QUIT_BUTTON, SPLASH
from sessions import XSession, wait_for

# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 240

OTHER = "Un autre programme"

# 100 steps of the 10 ms loading timer, from a count set back to 0.
LOADING = 0.99
# The least time between "&Jouer" and the click back into the splash window.
GAP = 0.5


class Game(Quarvel):
    def window(self, name, timeout=5.0):
        return wait_for(f"window {name!r}", lambda: self.forms().get(name), timeout)

    def at(self, window, x, y):
        left, top, _, _ = self.screen.geometry(window)
        return left + x, top + y

    def clock(self, board):
        return self.screen.grab(board, *CLOCK_BOX).data

    def title_bar(self, window):
        """A point of the frame's title bar, on the window's name."""
        top = self.screen.frame_extents(window)[2]
        left, client_top, _, _ = self.screen.geometry(window)
        return left + 150, client_top - top // 2

    def titled(self, title):
        return next((window for window, _, t in self.screen.managed() if t == title), None)


def xdotool(session, *steps):
    session.run("xdotool", *[str(s) for s in steps])


def click_steps(point):
    return ["mousemove", point[0], point[1], "click", 1]


def other_program(session, game):
    session.spawn(["xmessage", "-geometry", "+0+0", "-title", OTHER, "Une fenêtre d'un autre programme"])
    other = wait_for("the other program's window", lambda: game.titled(OTHER))
    focus_other(session, game, other)
    return other


def focus_other(session, game, other):
    xdotool(session, "windowactivate", "--sync", hex(other))
    wait_for("the other program to have the focus", lambda: game.screen.active() == other)


def splash_count_restarts(session, game, other, checks):
    """"&Jouer", "&Quitter", the other program takes the focus, a click back
    on the splash window's title bar: the loading starts again from 0."""
    splash = game.window(SPLASH)
    steps = click_steps(game.at(splash, *PLAY_BUTTON)) + click_steps(game.at(splash, *QUIT_BUTTON))
    steps += ["sleep", GAP / 2, "windowactivate", "--sync", hex(other), "sleep", GAP / 2]
    steps += click_steps(game.title_bar(splash))
    started = time.monotonic()
    xdotool(session, *steps)
    board = game.window(BOARD, timeout=10)
    after = time.monotonic() - started
    # Without the restart the board comes one loading after "&Jouer"; with
    # it, no sooner than a whole loading after the click, which came at
    # least GAP later, and the activation delay on top.
    checks.ok(after >= GAP + LOADING, f"a click on the splash window's title bar from another program restarts "
              f"the loading (the board {after:.2f} s after \"&Jouer\", the click at least {GAP} s after it)")
    return board


def clock_images(game, board, seconds):
    """The distinct images of the clock over that time, in order."""
    seen = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        image = game.clock(board)
        if not seen or seen[-1] != image:
            seen.append(image)
    return seen


def board_clock_restarts(session, game, board, other, checks):
    """Coming back from the other program to the board leaves the clock
    running; coming back to the board while the contact window has the
    game's focus restarts it, by the title bar as by a click inside."""
    wait_for("the board to have the focus", lambda: game.screen.active() == board)
    first = clock_images(game, board, 2.5)
    if not checks.ok(len(first) >= 2, "the clock runs on the board"):
        return
    # 00:00:01, and 00:00:00 when it was caught before it turned.
    early = first[:2]
    clock_images(game, board, 2.0)

    focus_other(session, game, other)
    xdotool(session, *click_steps(game.at(board, *BOARD_PICTURE)))
    checks.ok(not any(image in early for image in clock_images(game, board, 2.2)),
              "coming back to the board from another program leaves the clock running")

    for way, point in (("on the board's title bar", lambda: game.title_bar(board)),
                       ("into the board", lambda: game.at(board, *BOARD_PICTURE))):
        xdotool(session, *click_steps(game.at(board, *CONTACT_BUTTON)))
        game.window(CONTACT)
        focus_other(session, game, other)
        xdotool(session, *click_steps(point()))
        checks.ok(any(image in early for image in clock_images(game, board, 3.0)),
                  f"a click {way} from another program, with the contact window focused, restarts the clock")


def caption_reaches_title(game, board, checks):
    """The title of the real window turns left, a character a half second."""
    before = game.screen.title(board)
    time.sleep(1.2)
    after = game.screen.title(board)
    turns = [k for k in range(1, 6) if after == before[k:] + before[:k]]
    checks.ok(turns and len(before) >= 100,
              f"the board's title turned by {turns[:1]} characters in 1.2 s: {before[:40]!r} then {after[:40]!r}")


def run(executable, checks):
    session = XSession()
    try:
        game = Game(session, executable)
        with game.output_on_error():
            game.window(SPLASH)
            other = other_program(session, game)
            board = splash_count_restarts(session, game, other, checks)
            caption_reaches_title(game, board, checks)
            board_clock_restarts(session, game, board, other, checks)
    finally:
        session.close()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_checked(BOUND_SECONDS, lambda checks: run(os.path.abspath(sys.argv[1]), checks))


if __name__ == "__main__":
    main()
