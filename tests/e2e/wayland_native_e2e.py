#!/usr/bin/python3
"""End-to-end test of the program on Wayland itself, as a user chooses it
with QT_QPA_PLATFORM=wayland: a game played to the end on KWin's Wayland
session, with real input through KWin (its fake input protocol), the
windows as KWin reports them and their pixels from KWin's screenshots.

    wayland_native_e2e.py EXECUTABLE [--report DIR]

With --report it saves what the screen showed of each window into DIR.
"""

import argparse
import os
import signal
import sys

import board
from game import Checks, report_folder
from layout import (BOARD, CAPTIONS, CLIENT_SIZES, CONFIRM, RED, SPLASH, TURN_CENTRE, WHITE, WINNER,
                    WINNER_DISC_CENTRE, YELLOW, button_centre, disc_centre)
from sessions import WaylandSession, wait_for
from windows import FakeInput, KWin

BOUND_SECONDS = 150


class NativeGame:
    """The program as a Wayland client of KWin."""

    def __init__(self, session, executable, report):
        self.kwin = KWin(session)
        self.input = FakeInput(session)
        self.report = report
        self.log = open(session.path("quarvel.log"), "w+b")
        self.process = session.spawn([executable], env={"QT_QPA_PLATFORM": "wayland"},
                                     stdout=self.log, stderr=self.log)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def forms(self):
        """KWin's readings of the program's windows, by caption; the board,
        whose caption scrolls, as BOARD."""
        return {w["caption"] if w["caption"] in CAPTIONS else BOARD: w
                for w in self.kwin.windows() if w["pid"] == self.process.pid and not w["minimized"]}

    def wait_visible(self, name, timeout=10.0):
        return wait_for(f"window {name!r}", lambda: self.forms().get(name), timeout, interval=0.1)

    def wait_hidden(self, name, timeout=5.0):
        wait_for(f"window {name!r} to go", lambda: name not in self.forms(), timeout, interval=0.1)

    def click(self, name, *points):
        left, top = self.forms()[name]["client"][:2]
        for x, y in points:
            self.input.click(left + x, top + y)

    def screen(self):
        from PIL import Image
        path = os.path.join(self.report or os.path.dirname(self.log.name), "screen.png")
        self.kwin.screenshot(path)
        return Image.open(path).convert("RGB")

    def colours(self, name, points):
        left, top = self.forms()[name]["client"][:2]
        shot = self.screen()
        return [shot.getpixel((left + x, top + y)) for x, y in points]

    def picture(self, name):
        if self.report:
            x, y, width, height = self.forms()[name]["frame"]
            self.screen().crop((x, y, x + width, y + height)).save(
                os.path.join(self.report, f"wayland-{name.split()[0].strip('.!').lower()}.png"))


def expect_board(game, checks, discs, turn, what):
    points = [disc_centre(n) for n in range(1, 43)] + [TURN_CENTRE]
    want = [discs.get(n, WHITE) for n in range(1, 43)] + [turn]
    seen = [None]

    def probe():
        seen[0] = game.colours(BOARD, points)
        return seen[0] == want
    try:
        wait_for("the board", probe, timeout=5, interval=0.1)
    except AssertionError:
        pass
    wrong = {f"S{n}": board.colour_name(seen[0][n - 1]) for n in range(1, 43) if seen[0][n - 1] != want[n - 1]}
    checks.ok(seen[0] == want, f"{what}" + (f" (differs: {wrong}, turn "
                                            f"{board.colour_name(seen[0][-1])})" if seen[0] != want else ""))


def play_to_the_end(game, checks):
    splash = game.wait_visible(SPLASH, timeout=20)
    checks.ok(tuple(splash["client"][2:]) == CLIENT_SIZES[SPLASH] and splash["active"],
              f"the splash window comes up {CLIENT_SIZES[SPLASH]} and active "
              f"(KWin: {splash['client'][2:]}, active {splash['active']})")
    print(f"# KWin offers: close {splash['closeable']}, minimise {splash['minimizable']}, "
          f"maximise {splash['maximizable']}; frame at {splash['frame']} in the area {splash['area']}")
    game.picture(SPLASH)

    game.input.key("alt+j")
    board_window = game.wait_visible(BOARD)
    game.wait_hidden(SPLASH)
    checks.ok(tuple(board_window["client"][2:]) == CLIENT_SIZES[BOARD],
              f"Alt+J leads to the board, {CLIENT_SIZES[BOARD]} (KWin: {board_window['client'][2:]})")
    expect_board(game, checks, {}, RED, "at first display all 42 discs are white and red moves first")

    moves = "454545"
    discs = board.play(moves, RED)
    game.click(BOARD, *[button_centre(int(c)) for c in moves])
    expect_board(game, checks, discs, RED, f"clicks on columns {moves} drop six discs")
    game.picture(BOARD)

    game.click(BOARD, button_centre(4))
    winner = game.wait_visible(WINNER)
    above = winner["stacking"] > game.forms()[BOARD]["stacking"]
    checks.ok(above and winner["transientFor"] == game.forms()[BOARD]["id"],
              f"four red in column 4: {WINNER!r} comes above the board it belongs to")
    checks.ok(game.colours(WINNER, [WINNER_DISC_CENTRE]) == [RED], f"{WINNER!r} shows a red disc")
    game.picture(WINNER)
    game.input.key("Return")
    game.wait_hidden(WINNER)
    expect_board(game, checks, {}, YELLOW, "Enter presses \"&Rejouer\": an empty board, yellow to move")

    game.input.key("alt+q")
    confirm = game.wait_visible(CONFIRM)
    checks.ok(confirm["active"], f"Alt+Q opens {CONFIRM!r}, which takes the keyboard")
    game.picture(CONFIRM)
    game.input.key("alt+o")
    wait_for("the program to end", lambda: game.process.poll() is not None, timeout=5)
    checks.ok(game.process.returncode == 0, f"Alt+O (\"&Oui\") ends the program with exit code 0 "
              f"(got {game.process.returncode})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--report", help="folder for the pictures")
    args = parser.parse_args()
    report_folder(args.report)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    signal.signal(signal.SIGALRM, lambda *_: sys.exit(f"the test ran past its bound of {BOUND_SECONDS} s"))
    signal.alarm(BOUND_SECONDS)
    checks = Checks()
    session = WaylandSession("kwin-wayland")
    try:
        game = NativeGame(session, os.path.abspath(args.executable), args.report)
        try:
            play_to_the_end(game, checks)
        finally:
            output = game.output()
            if output:
                print("# the program's output:\n# " + output.replace("\n", "\n# "))
    finally:
        session.close()
    print(f"1..{checks.count}")


if __name__ == "__main__":
    main()
