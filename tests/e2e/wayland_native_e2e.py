#!/usr/bin/python3
"""End-to-end test of the program on Wayland itself, as a user chooses it
with QT_QPA_PLATFORM=wayland: a game played to the end on KWin's Wayland
session, with real input through KWin (its fake input protocol), the
windows as KWin reports them and their pixels from pictures of KWin's
screen.

    wayland_native_e2e.py EXECUTABLE [--report DIR]

With --report it saves what the screen showed of each window into DIR.
"""

import argparse
import os

import board
from game import Quarvel, expect_board, report_folder, run_checked
from layout import BOARD, CLIENT_SIZES, CONFIRM, RED, SPLASH, WINNER, WINNER_DISC_CENTRE, YELLOW, button_centre
from sessions import open_session, poll
from windows import NativeScreen

# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 150


def picture(game, report, name):
    """What the screen shows of the window `name`, frame included."""
    if report:
        game.manager.picture(game.forms()[name], os.path.join(
            report, f"wayland-{name.split()[0].strip('.!').lower()}.png"))


def reading(game, name):
    """KWin's reading of the window `name`."""
    return game.manager.kwin.reading(game.forms()[name])


def splash_to_board(game, checks, report):
    game.wait_visible(SPLASH, timeout=20)
    splash = reading(game, SPLASH)
    checks.ok(tuple(splash["client"][2:]) == CLIENT_SIZES[SPLASH] and splash["active"],
              f"the splash window comes up {CLIENT_SIZES[SPLASH]} and active "
              f"(KWin: {splash['client'][2:]}, active {splash['active']})")
    print(f"# KWin offers: close {splash['closeable']}, minimise {splash['minimizable']}, "
          f"maximise {splash['maximizable']}; frame at {splash['frame']} in the area {splash['area']}")
    picture(game, report, SPLASH)

    game.key("alt+j")
    game.wait_visible(BOARD, timeout=10)
    game.wait_hidden(SPLASH)
    size = tuple(reading(game, BOARD)["client"][2:])
    checks.ok(size == CLIENT_SIZES[BOARD], f"Alt+J leads to the board, {CLIENT_SIZES[BOARD]} (KWin: {size})")
    expect_board(game, checks, {}, RED, "at first display all 42 discs are white and red moves first",
                 timeout=5)


def play_to_the_end(game, checks, report):
    moves = "454545"
    discs = board.play(moves, RED)
    game.click(BOARD, *[button_centre(int(c)) for c in moves])
    expect_board(game, checks, discs, RED, f"clicks on columns {moves} drop six discs", timeout=5)
    picture(game, report, BOARD)

    game.click(BOARD, button_centre(4))
    game.wait_visible(WINNER)
    winner, under = reading(game, WINNER), reading(game, BOARD)
    checks.ok(winner["stacking"] > under["stacking"] and winner["transientFor"] == under["id"],
              f"four red in column 4: {WINNER!r} comes above the board it belongs to")
    # A window is mapped before its first paint reaches the screen.
    red = poll(lambda: game.colour_at(WINNER, *WINNER_DISC_CENTRE) == RED, timeout=3)
    checks.ok(red, f"{WINNER!r} shows a red disc")
    picture(game, report, WINNER)
    game.key("Return")
    game.wait_hidden(WINNER)
    expect_board(game, checks, {}, YELLOW, "Enter presses \"&Rejouer\": an empty board, yellow to move",
                 timeout=5)

    game.key("alt+q")
    game.wait_visible(CONFIRM)
    checks.ok(reading(game, CONFIRM)["active"], f"Alt+Q opens {CONFIRM!r}, which takes the keyboard")
    picture(game, report, CONFIRM)
    game.key("alt+o")
    code = game.exit_code()
    checks.ok(code == 0, f"Alt+O (\"&Oui\") ends the program with exit code 0 (got {code})")
    output = game.output()
    if output:
        print("# the program's output:\n# " + output.replace("\n", "\n# "))


def run(executable, checks, report):
    session = open_session("kwin-wayland")
    try:
        game = Quarvel(session, executable, env={"QT_QPA_PLATFORM": "wayland"}, screen=NativeScreen(session))
        with game.output_on_error():
            splash_to_board(game, checks, report)
            play_to_the_end(game, checks, report)
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--report", help="folder for the pictures")
    args = parser.parse_args()
    report_folder(args.report)
    run_checked(BOUND_SECONDS, lambda checks: run(os.path.abspath(args.executable), checks, args.report))


if __name__ == "__main__":
    main()
