#!/usr/bin/env python3
"""The lag from a game's winning click to the winner window, on the real
program: fresh first games on a private X server with openbox, the moves
clicked with xdotool, the winning click sent through XTEST by lagclick,
which sees the winner window's map on the root window. Each build plays in
turn, the order reversed every other round. bench/measure.py prints these
figures in its table; alone:

    bench/run.sh lag.py [--games N] [--before EXECUTABLE]
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import time

from layout import BOARD, CLIENT_SIZES, WINNER, button_centre
from sessions import XSession, wait_for
from xprocess import Launched, go_to_board

# Red in column 1 and yellow in column 2, three times each: red's next
# disc in column 1 is a vertical four.
MOVES = "121212"
WINNING_COLUMN = 1
UNDER_MS = 45


def board_origin(xserver, pid):
    """The board's client area on the screen: left, top; None while it is
    not yet there."""
    found = xserver.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False).stdout.split()
    for window in found:
        fields = {}
        for line in xserver.run("xwininfo", "-id", window.decode(), check=False).stdout.decode().splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        if fields.get("Width") == str(CLIENT_SIZES[BOARD][0]):
            return int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
    return None


def one_game(tools, argv, xserver, rng):
    """The lag of one fresh first game in ms, or None when no winner window
    came."""
    launched = Launched(tools["mapwait"], argv, xserver)
    try:
        launched.next_map()
        go_to_board(xserver, launched)
        left, top = wait_for("the board window", lambda: board_origin(xserver, launched.pid))
        steps = []
        for column in MOVES:
            x, y = button_centre(int(column))
            steps += ["mousemove", str(left + x), str(top + y), "click", "1"]
        xserver.run("xdotool", *steps)
        # The moves judged, then the winning click at a moment of its own
        # in the timers' rhythms.
        time.sleep(0.5 + rng.random() * 0.2)
        x, y = button_centre(WINNING_COLUMN)
        out = xserver.run(tools["lagclick"], str(left + x), str(top + y), str(CLIENT_SIZES[WINNER][0]),
                          check=False)
        fields = out.stdout.decode().split()
        return int(fields[1]) / 1000 if fields and fields[0] == "lag" else None
    finally:
        launched.stop()
        time.sleep(0.2)


def play(tools, xserver, programs, games, seed=16):
    """`games` fresh games of each (name, argv) in turn: {name: [lag ms or
    None, ...]}."""
    rng = random.Random(seed)
    lags = {name: [] for name, _ in programs}
    for round_ in range(games):
        for name, argv in (programs if round_ % 2 == 0 else programs[::-1]):
            try:
                lags[name].append(one_game(tools, argv, xserver, rng))
            except (AssertionError, RuntimeError, subprocess.SubprocessError) as problem:
                print(f"lag.py: a game of {name} lost: {problem}", file=sys.stderr)
                lags[name].append(None)
    return lags


def summary(lags):
    """Lowest, median, mean, highest, share under UNDER_MS, games that gave
    no winner window."""
    done = [lag for lag in lags if lag is not None]
    if not done:
        return None
    under = sum(lag < UNDER_MS for lag in done)
    return {"lowest": min(done), "median": statistics.median(done), "mean": statistics.mean(done),
            "highest": max(done), "under": f"{under} of {len(done)}", "lost": len(lags) - len(done)}


def cells(lags):
    s = summary(lags)
    if s is None:
        return ["no winner window"] * 4
    lost = f" ({s['lost']} lost)" if s["lost"] else ""
    return [f"{s['lowest']:.1f}", f"{s['median']:.1f}", f"{s['mean']:.1f}", s["under"] + lost]


FIGURES = ("lowest", "median", "mean", f"games under {UNDER_MS} ms")


def programs_of(build, before):
    programs = [("quarvel", [os.path.join(build, "quarvel")]),
                ("every tick", [os.path.join(build, "bench", "quarvel_every_tick")])]
    if before:
        programs.append(("before", [os.path.abspath(before)]))
    return programs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build directory (Release)")
    parser.add_argument("--games", type=int, default=24, help="fresh games of each build")
    parser.add_argument("--before", metavar="EXECUTABLE", help="another build of the game, played in turn")
    args = parser.parse_args()
    tools = {name: os.path.join(args.build, "bench", name) for name in ("mapwait", "lagclick")}
    programs = programs_of(args.build, args.before)
    xserver = XSession()
    time.sleep(0.5)
    try:
        lags = play(tools, xserver, programs, args.games)
    finally:
        xserver.close()
    print(f"Lag from the winning click to the winner window mapped, ms, {args.games} fresh first games each, in turn")
    print()
    print("| build | " + " | ".join(FIGURES) + " |")
    print("|---|" + "---|" * len(FIGURES))
    for name, _ in programs:
        print(f"| {name} | " + " | ".join(cells(lags[name])) + " |")


if __name__ == "__main__":
    main()
