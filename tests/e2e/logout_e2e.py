#!/usr/bin/python3
"""End-to-end test of the game when the desktop session ends: the real
program as a client of xfce4-session, Xfce's XSMP session manager, in the
whole Xfce session (xfce4-session starting xfwm4 and the panel).

    logout_e2e.py EXECUTABLE

The game is played to its board, where the quit confirmation is opened and
closed once, so that its window exists and is watched from then on. A
save of the session that does not end it (a checkpoint) leaves the game
as it was. Then the user logs out (xfce4-session-logout --logout --fast):
the game ends with exit code 0, without mapping the confirmation and
without a word on its terminal, and the session ends with it instead of
waiting for it. The times are printed as comments. Every wait is a poll
with a bound.
"""

import os
import sys
import time

from game import Quarvel, run_checked
from layout import BOARD, CONFIRM, PLAY_BUTTON, SPLASH
from sessions import open_session, wait_for
from windows import Watch

# xfce4-session waits some 7 s for a client that stays after it was told
# to end, then gives up on it; a game that ends at once is gone well within
# this.
ENDS_WITHIN = 3.0

# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 100


def board_step(game, checks):
    """The board in front with the keyboard, and the confirmation's window
    made once, then hidden."""
    game.wait_visible(SPLASH, timeout=20)
    game.click(SPLASH, PLAY_BUTTON)
    board = game.wait_visible(BOARD, timeout=10)
    game.wait_hidden(SPLASH)
    wait_for("the board active", lambda: game.manager.active() == board, timeout=5)
    game.key("alt+q")
    confirmation = game.wait_visible(CONFIRM)
    game.key("alt+n")
    game.wait_hidden(CONFIRM)
    checks.ok(game.process.poll() is None, "the game runs on its board in the Xfce session")
    return board, confirmation


def checkpoint_step(session, game, watch, checks):
    session.checkpoint()
    checks.ok(game.process.poll() is None and BOARD in game.forms(),
              "a save of the session that does not end it leaves the game on its board")
    checks.ok("MapNotify" not in watch.events() and not watch.properties(),
              "the save asks nothing: the confirmation's window stays as it was")


def logout_step(session, game, watch, checks):
    start = time.monotonic()
    logout = session.logout()
    returned = time.monotonic() - start
    checks.ok(logout.returncode == 0, f"xfce4-session-logout succeeds (exit code {logout.returncode})")
    try:
        wait_for("the game to end", lambda: game.process.poll() is not None, timeout=ENDS_WITHIN)
    except AssertionError:
        pass
    ended = time.monotonic() - start
    code = game.process.poll()
    checks.ok(code == 0, f"the session's end ends the game with exit code 0 within {ENDS_WITHIN} s "
              f"(exit code {code} after {ended:.2f} s)")
    try:
        wait_for("xfce4-session to end", lambda: not session.marked("xfce4-session"), timeout=ENDS_WITHIN)
    except AssertionError:
        pass
    over = time.monotonic() - start
    checks.ok(not session.marked("xfce4-session"), f"nothing holds the session: xfce4-session has ended "
              f"{over:.2f} s after the logout began")
    print(f"# xfce4-session-logout returned after {returned:.2f} s; the game ended after {ended:.2f} s, "
          f"the session after {over:.2f} s")
    events, changed = watch.events(), watch.properties()
    checks.ok("MapNotify" not in events and not changed,
              f"the confirmation was neither mapped nor readied for it (its window saw {events}; "
              f"properties set: {changed})")
    output = game.output()
    checks.ok(output == "", f"the program wrote nothing on its terminal (got {output!r})")


def run(executable, checks):
    session = open_session("xfce")
    try:
        game = Quarvel(session, executable)
        with game.output_on_error():
            _, confirmation = board_step(game, checks)
            watch = Watch(session, confirmation)
            checkpoint_step(session, game, watch, checks)
            logout_step(session, game, watch, checks)
            watch.close()
    finally:
        session.close()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_checked(BOUND_SECONDS, lambda checks: run(os.path.abspath(sys.argv[1]), checks))


if __name__ == "__main__":
    main()
