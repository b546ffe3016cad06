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

import subprocess
import sys
import time

from game import Quarvel
from layout import BOARD, BOARD_PICTURE, CLOCK_BOX, CONTACT, CONTACT_BUTTON, PLAY_BUTTON, QUIT_BUTTON, SPLASH
from sessions import XSession, wait_for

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


def splash_count_restarts(session, game, other):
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
    if after < GAP + LOADING:
        raise AssertionError(f"the board came {after:.2f} s after \"&Jouer\": the click on the splash "
                             "window did not start the loading count again")
    print(f"ok: a click on the splash window's title bar from another program restarts the loading "
          f"(board {after:.2f} s after \"&Jouer\", the click at least {GAP} s after it)")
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


def board_clock_restarts(session, game, board, other):
    """Coming back from the other program to the board leaves the clock
    running; coming back to the board while the contact window has the
    game's focus restarts it, by the title bar as by a click inside."""
    wait_for("the board to have the focus", lambda: game.screen.active() == board)
    first = clock_images(game, board, 2.5)
    if len(first) < 2:
        raise AssertionError("the clock did not run on the board")
    # 00:00:01, and 00:00:00 when it was caught before it turned.
    early = first[:2]
    clock_images(game, board, 2.0)

    focus_other(session, game, other)
    xdotool(session, *click_steps(game.at(board, *BOARD_PICTURE)))
    if any(image in early for image in clock_images(game, board, 2.2)):
        raise AssertionError("coming back from another program restarted the clock")
    print("ok: coming back to the board from another program leaves the clock running")

    for way, point in (("on the board's title bar", lambda: game.title_bar(board)),
                       ("into the board", lambda: game.at(board, *BOARD_PICTURE))):
        xdotool(session, *click_steps(game.at(board, *CONTACT_BUTTON)))
        game.window(CONTACT)
        focus_other(session, game, other)
        xdotool(session, *click_steps(point()))
        if not any(image in early for image in clock_images(game, board, 3.0)):
            raise AssertionError(f"a click {way} under the contact window did not restart the clock")
        print(f"ok: a click {way} from another program, with the contact window focused, restarts the clock")


def caption_reaches_title(game, board):
    """The title of the real window turns left, a character a half second."""
    before = game.screen.title(board)
    time.sleep(1.2)
    after = game.screen.title(board)
    turns = [k for k in range(1, 6) if after == before[k:] + before[:k]]
    if not turns or len(before) < 100:
        raise AssertionError(f"the title went from {before!r} to {after!r}")
    print(f"ok: the board's title turned by {turns[0]} characters in 1.2 s")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    session = XSession()
    try:
        game = Game(session, sys.argv[1])
        game.window(SPLASH)
        other = other_program(session, game)
        board = splash_count_restarts(session, game, other)
        caption_reaches_title(game, board)
        board_clock_restarts(session, game, board, other)
    except (AssertionError, subprocess.SubprocessError) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
