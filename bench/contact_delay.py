#!/usr/bin/env python3
"""Measures how long the contact window takes to show after "&Contact",
whose handler beeps first, with the session's sound server answering and
stopped (SIGSTOP), and prints one table.

    bench/run.sh contact_delay.py [--runs N] [--before EXECUTABLE]

On a private X server with openbox and a PulseAudio server of
its own (the end-to-end tests' session), each run starts the game under
mapwait, goes to the board, waits a second, then presses Alt+C with
xdotool. The delay runs from the start of xdotool, whose own run (a few
milliseconds) is included and shown in a row of its own, to the contact
window's map (its frame, the moment it shows) and to its first complete
paint, as mapwait reports them. Four cases, each in a fresh program: the
server up (the first alert of the run, which opens the sound library, then
a second); the server stopped before the first alert; the server stopped
after a first alert that played. A window that does not come within five
seconds is counted as not shown, and the server is then resumed.
"""

import argparse
import os
import statistics
import time

from layout import CLIENT_SIZES, CONTACT
from sessions import XSession
from xprocess import Launched, go_to_board

# The contact window, framed or not.
CONTACT_WIDTHS = range(CLIENT_SIZES[CONTACT][0], CLIENT_SIZES[CONTACT][0] + 40)
BOUND = 5.0


def contact_events(launched, timeout):
    """Seconds until the contact window's map and first paint, read as
    mapwait reports them; None for what did not come within `timeout`."""
    start = time.monotonic()
    found = {}
    deadline = start + timeout
    while len(found) < 2 and time.monotonic() < deadline:
        try:
            fields = launched._line(max(0.01, deadline - time.monotonic())).split()
        except RuntimeError:
            break
        if fields[0] in ("map", "paint") and int(fields[3].split("x")[0]) in CONTACT_WIDTHS:
            found.setdefault(fields[0], time.monotonic())
    return found


def to_board(session, launched):
    launched.next_map(timeout=30)
    go_to_board(session, launched)
    time.sleep(1.0)


def press_contact(session, launched):
    """(map, paint, xdotool) delays in ms after Alt+C, None where not
    within BOUND, and what was found."""
    pressed = time.monotonic()
    session.run("xdotool", "key", "--delay", "0", "alt+c")
    returned = time.monotonic()
    found = contact_events(launched, BOUND)
    delays = tuple((found[k] - pressed) * 1000 if k in found else None for k in ("map", "paint"))
    return delays + ((returned - pressed) * 1000,), found


def close_contact(session, launched, found):
    if "map" not in found:
        contact_events(launched, 30)
    session.run("xdotool", "key", "alt+f")
    time.sleep(0.3)


def one_run(session, sound, mapwait, executable, case):
    """The delays of one fresh program: {label: (map ms, paint ms)}."""
    launched = Launched(mapwait, [executable], session)
    results = {}
    try:
        to_board(session, launched)
        if case == "up":
            results["up, first alert"], found = press_contact(session, launched)
            close_contact(session, launched, found)
            results["up, later alert"], found = press_contact(session, launched)
        elif case == "stopped first":
            sound.stop()
            results["stopped before the first alert"], found = press_contact(session, launched)
            sound.resume()
        else:
            _, found = press_contact(session, launched)
            close_contact(session, launched, found)
            time.sleep(1.0)
            sound.stop()
            results["stopped after an alert played"], found = press_contact(session, launched)
            sound.resume()
    finally:
        sound.resume()
        launched.stop()
    return results


def cell(values):
    shown = [v for v in values if v is not None]
    missing = len(values) - len(shown)
    if not shown:
        return f"not shown in {BOUND:.0f} s ({missing}/{len(values)})"
    text = f"{statistics.median(shown):.0f} ({min(shown):.0f} to {max(shown):.0f})"
    return text + (f", {missing}/{len(values)} not shown in {BOUND:.0f} s" if missing else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--before", metavar="EXECUTABLE", help="another build of the game, measured in turn")
    args = parser.parse_args()
    games = [("quarvel", os.path.join(args.build, "quarvel"))]
    if args.before:
        games.append(("before", os.path.abspath(args.before)))
    mapwait = os.path.join(args.build, "bench", "mapwait")
    table = {}
    session = XSession(window_manager="openbox")
    try:
        sound = session.start_sound_server()
        for _ in range(args.runs):
            for case in ("up", "stopped first", "stopped later"):
                for name, executable in games:
                    for label, delays in one_run(session, sound, mapwait, executable, case).items():
                        table.setdefault(label, {}).setdefault(name, []).append(delays)
    finally:
        session.close()
    print(f"Contact window after Alt+C, ms: median (range) of {args.runs} runs; map / first complete paint")
    print("| case | " + " | ".join(name for name, _ in games) + " |")
    print("|---|" + "---|" * len(games))
    for label, by_game in table.items():
        cells = []
        for name, _ in games:
            runs = by_game.get(name, [])
            cells.append(cell([r[0] for r in runs]) + " / " + cell([r[1] for r in runs]))
        print(f"| {label} | " + " | ".join(cells) + " |")
    xdotool = [r[2] for by_game in table.values() for runs in by_game.values() for r in runs]
    print(f"| xdotool itself, included above | {cell(xdotool)} |")
    print(f"\nLoad average (1 min): {os.getloadavg()[0]:.2f} on {os.cpu_count()} CPUs")


if __name__ == "__main__":
    main()
