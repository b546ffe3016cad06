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

import board
from game import BURST_SECONDS, Quarvel, changes, expect_board, expect_centred, play, run_checked, show_board
from layout import (ALERT, BOARD, CONFIRM, CONTACT, DRAW, DRAW_DISC_CENTRES, QUESTION_BOX, RED, SPLASH,
                    WINNER, WINNER_DISC_CENTRE, YELLOW, YES_BUTTON_CENTRE, button_centre)
from sessions import XSession, wait_for

# Long enough for several ticks of every timer of the board.
QUIET_SECONDS = 1.5

# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 240


def run_main_game(session, executable, checks):
    game = Quarvel(session, executable)
    with game.output_on_error():
        start_and_play(game, checks)
        win_and_replay(game, checks)
        draw(game, checks)
        full_column(game, checks)
        contact_and_quit(game, checks)


def start_and_play(game, checks):
    game.wait_visible(SPLASH, timeout=15)
    checks.ok(list(game.forms()) == [SPLASH], "at start only the splash window is visible")
    expect_centred(game, checks, SPLASH)

    game.key("j")
    game.wait_visible(BOARD, timeout=10)
    game.wait_hidden(SPLASH)
    checks.ok(list(game.forms()) == [BOARD], "J leads to the board; the splash window is gone")
    expect_centred(game, checks, BOARD)
    expect_board(game, checks, {}, RED, "at first display all 42 discs are white and red moves first")

    game.discs = play(game, "4", RED)
    expect_board(game, checks, game.discs, YELLOW,
                 "column 4 takes a red disc in S4; the turn indicator turns yellow")


def win_and_replay(game, checks):
    checks.ok(changes(game.clock_pixels, 3), "the clock runs on the board")
    game.discs = play(game, "24242", YELLOW, game.discs)
    expect_board(game, checks, game.discs, RED, "five more discs, and red to move")
    game.click(BOARD, button_centre(4))
    game.wait_visible(WINNER)
    expect_centred(game, checks, WINNER)
    checks.ok(game.colour_at(WINNER, *WINNER_DISC_CENTRE) == RED,
              f"four red in column 4: {WINNER!r} shows a red disc")
    expect_board(game, checks, {}, YELLOW, "the board behind the winner window is already empty; "
                 "yellow to move", timeout=0, under=WINNER)
    checks.ok(not changes(game.clock_pixels, QUIET_SECONDS), "the clock stands still after the win")

    game.key("Return")
    game.wait_hidden(WINNER)
    checks.ok(not show_board(game, {}, YELLOW, timeout=0) and changes(game.clock_pixels, 3),
              "Enter presses \"&Rejouer\": the winner window goes, the board stays empty, the clock "
              "runs again")


def draw(game, checks):
    last = len(board.DRAW_SEQUENCE) - 1
    discs = play(game, board.DRAW_SEQUENCE[:last], YELLOW)
    expect_board(game, checks, discs, RED, "41 discs without four in a line, red to move",
                 timeout=BURST_SECONDS)
    board.play(board.DRAW_SEQUENCE[last:], RED, discs)
    game.click(BOARD, button_centre(int(board.DRAW_SEQUENCE[last])))
    game.wait_visible(DRAW)
    expect_centred(game, checks, DRAW)
    checks.ok(WINNER not in game.forms(), "a full board without four opens no winner window")
    checks.ok([game.colour_at(DRAW, *c) for c in DRAW_DISC_CENTRES] == [YELLOW, RED],
              f"{DRAW!r} shows a yellow and a red disc")
    expect_board(game, checks, {}, YELLOW, "the board behind the draw window is already empty",
                 timeout=0, under=DRAW)
    game.key("Return")
    game.wait_hidden(DRAW)
    expect_board(game, checks, {}, YELLOW, "Enter presses \"&Rejouer\" on the draw window; the board "
                 "is empty", timeout=0)


def full_column(game, checks):
    discs = play(game, "111111", YELLOW)
    expect_board(game, checks, discs, YELLOW, "column 1 full, yellow to move")
    game.click(BOARD, button_centre(1))
    game.wait_visible(ALERT)
    expect_centred(game, checks, ALERT)
    game.key("Return")
    game.wait_hidden(ALERT)
    expect_board(game, checks, discs, YELLOW, f"a click on a full column opens {ALERT!r}, which Enter "
                 "(\"&Ok\") closes; no disc and no turn changed", timeout=0)


def contact_and_quit(game, checks):
    game.key("alt+c")
    game.wait_visible(CONTACT)
    expect_centred(game, checks, CONTACT)
    game.key("alt+f")
    game.wait_hidden(CONTACT)
    checks.ok(CONTACT not in game.forms() and BOARD in game.forms(),
              "Alt+C opens the contact window, Alt+F (\"&Fermer\") closes it; the board stays")

    game.key("alt+q")
    game.wait_visible(CONFIRM)
    expect_centred(game, checks, CONFIRM)
    game.key("Return")
    game.wait_hidden(CONFIRM)
    checks.ok(game.process.poll() is None and BOARD in game.forms(),
              "Alt+Q asks to confirm; Enter answers \"&Non\" and the game goes on")

    game.key("alt+q")
    game.wait_visible(CONFIRM)
    game.click(CONFIRM, YES_BUTTON_CENTRE)
    checks.ok(game.exit_code() == 0, "\"&Oui\" ends the program with exit code 0")
    output = game.output()
    checks.ok(output == "", f"the program wrote nothing on its terminal (got {output!r})")


def run_close_requests(session, executable, checks):
    game = Quarvel(session, executable)
    game.screen.request_close(game.wait_visible(SPLASH, timeout=15))
    checks.ok(game.exit_code(timeout=3) == 0, "a close request on the splash window ends "
              "the program at once, with exit code 0")

    game = Quarvel(session, executable)
    game.wait_visible(SPLASH, timeout=15)
    game.key("j")
    game.screen.request_close(game.wait_visible(BOARD, timeout=10))
    game.wait_visible(CONFIRM)
    checks.ok(BOARD in game.forms(), "a close request on the board asks to confirm "
              "and keeps the board")
    game.key("alt+o")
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


def question_size(game):
    """The size of the quit question's text, once the window shows it."""
    seen = [(0, 0)]

    def probe():
        face = game.colour_at(CONFIRM, 2, 2)
        seen[0] = ink_size(game.grab(CONFIRM, *QUESTION_BOX), face)
        return seen[0] != (0, 0)
    wait_for("the quit question's text", probe, timeout=5)
    return seen[0]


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
        game.key("j")
        game.wait_visible(BOARD, timeout=10)
        expect_centred(game, checks, BOARD)
        # A window is mapped before it is painted: its pixels are polled.
        expect_board(game, checks, {}, RED,
                     f"at {scale}x the discs and the turn indicator are where the layout puts them, scaled")
        game.key("alt+q")
        game.wait_visible(CONFIRM)
        size = question_size(game)
        if reference is not None:
            ratios = [a / b for a, b in zip(size, reference)]
            checks.ok(all(0.9 * factor <= r <= 1.1 * factor for r in ratios),
                      f"at {scale}x the text \"Voulez vous vraiment quitter ?\" is "
                      f"{factor} times its 96 dpi size {reference} (got {size})")
        game.key("alt+o")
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
    run_checked(BOUND_SECONDS, lambda checks: run(executable, args.scale, checks))


def run(executable, scales, checks):
    if scales:
        reference = run_scaled(executable, 1, checks)
        for scale in scales:
            run_scaled(executable, scale, checks, reference)
        return
    session = XSession()
    try:
        run_main_game(session, executable, checks)
        run_close_requests(session, executable, checks)
    finally:
        session.close()


if __name__ == "__main__":
    main()
