#!/usr/bin/env python3
"""The real program beside the other parts of a desktop: a sound server
that stops answering, and a launcher that gives the program no name.

    neighbour_e2e.py EXECUTABLE

On a private X server with openbox and a PulseAudio server of its own whose
only output is a null sink, the game is started with an empty argv[0] and
played to its board. With the sound server stopped (SIGSTOP), "&Contact"
and "&Quitter" still open their windows and the clock still counts; once
it is resumed, the alert is heard again on the server; stopped once more,
the game still quits at once with exit code 0. Every wait is a poll with a
bound.
"""

import os
import sys
import time

from game import Quarvel, changes, run_checked
from layout import BOARD, CONFIRM, CONTACT, SPLASH
from sessions import XSession, poll

# Seconds any window, sound or exit may take.
BOUND = 5.0
# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 100


def expect_opens(game, checks, key, name, what):
    """A check that `key` shows the window `name` within BOUND; the delay
    is told for information."""
    start = time.monotonic()
    game.key(key)
    shown = poll(lambda: name in game.forms(), BOUND)
    delay = f"{(time.monotonic() - start) * 1000:.0f} ms after the key" if shown else f"not within {BOUND:.0f} s"
    checks.ok(shown, f"{what} ({delay})")


def close(game, key, name):
    game.key(key)
    game.wait_hidden(name)


def start_nameless(game, checks):
    classes = {SPLASH: game.screen.properties(game.wait_visible(SPLASH, timeout=15))["class"]}
    game.key("alt+j")
    classes[BOARD] = game.screen.properties(game.wait_visible(BOARD, timeout=10))["class"]
    checks.ok(all(c == ["quarvel", "Quarvel"] for c in classes.values()),
              f"started with an empty argv[0], the windows still carry the program's class ({classes})")


def stopped_server(game, checks, sound):
    sound.stop()
    expect_opens(game, checks, "alt+c", CONTACT,
                 "with the sound server stopped, \"&Contact\" opens the contact window")
    checks.ok(changes(game.clock_pixels, 3), "the board's clock counts on while the alert waits on the "
              "stopped server")
    close(game, "alt+f", CONTACT)
    expect_opens(game, checks, "alt+q", CONFIRM,
                 "with the sound server stopped, \"&Quitter\" opens the confirmation")
    close(game, "alt+n", CONFIRM)


def resumed_server(game, checks, sound):
    sound.resume()
    recorder = sound.record()
    try:
        recorder.wait_quiet()
        key = recorder.mark()
        game.key("alt+c")
        game.wait_visible(CONTACT)
        heard = recorder.wait_sound(key, timeout=BOUND)
    finally:
        recorder.stop()
    checks.ok(heard >= 0.05, f"once the server is resumed, the alert is heard again (maximum amplitude {heard})")
    close(game, "alt+f", CONTACT)


def quit_on_stopped_server(game, checks, sound):
    sound.stop()
    expect_opens(game, checks, "alt+c", CONTACT,
                 "with the sound server stopped once more, \"&Contact\" opens the contact window")
    close(game, "alt+f", CONTACT)
    game.key("alt+q")
    game.wait_visible(CONFIRM)
    start = time.monotonic()
    game.key("alt+o")
    ended = poll(lambda: game.process.poll() is not None, BOUND)
    code = game.process.returncode
    checks.ok(ended and code == 0, f"with alerts waiting on the stopped server, \"&Oui\" ends the program at once "
              f"with exit code 0 (exit code {code} after {time.monotonic() - start:.2f} s)")
    output = game.output()
    checks.ok(output == "", f"the program wrote nothing on its terminal (got {output!r})")


def run(executable, checks):
    session = XSession(window_manager="openbox")
    try:
        sound = session.start_sound_server()
        game = Quarvel(session, executable, argv0="")
        with game.output_on_error():
            start_nameless(game, checks)
            stopped_server(game, checks, sound)
            resumed_server(game, checks, sound)
            quit_on_stopped_server(game, checks, sound)
    finally:
        session.close()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_checked(BOUND_SECONDS, lambda checks: run(os.path.abspath(sys.argv[1]), checks))


if __name__ == "__main__":
    main()
