#!/usr/bin/python3
"""End-to-end test of the game by ear: the real program under openbox with
the accessibility bus and the Orca screen reader, played with the keyboard
alone, then with the mouse, and what Orca says at each step checked
against a table that holds for Orca 43 and Orca 48 alike.

    screen_reader_e2e.py EXECUTABLE [--report DIR]

Three runs:
- Orca from the start, a game with the keys: the splash, "&Jouer", Tab
  across the columns, Enter on a column, moves to a win, the winner's
  "&Rejouer", a column filled and its alert, the board's "&Rejouer", the
  quit confirmation.
- Orca from the start, a game with the mouse: clicks on "&Jouer", on the
  columns to a win, on the winner's "&Rejouer", on a full column and on
  the alert's "&Ok".
- A screen reader switched on during a game: the accessibility bus
  started after two moves, the tree read through pyatspi (the shown board
  only, as it stands), then Orca started on it and the game played on.

The tables are in by_ear.py. Each step's phrases must come in order, each
inside one utterance; Orca's own words ("push button", "frame") are
English, its locale being C, and are not looked at. The game's words that
end a step are heard whole: Orca cuts nothing short before the next key
(a window that comes with them, as the alert, cuts them as it shows).
Beyond the table: every column Orca reads is the column as it stood during
the step, every announcement is heard once, and nothing speaks the clock.

With --report, what Orca said goes to DIR/speech-*.txt, Orca's debug files
to DIR/orca-debug-*.txt and the tree read late to DIR/atspi-late.json.
"""

import argparse
import os
import shutil
import sys

import board
from accessible_tree import nodes, read_tree, save, texts
from by_ear import (GAME, LATE, MOUSE, MOVE, Click, check_columns, check_heard_once, check_no_clock,
                    column_words, ends_with_words, steps_for)
from game import Quarvel, report_folder, run_checked
from layout import BOARD, RED, SPLASH, WINNER, YELLOW, disc_centre
from sessions import XSession, wait_for

# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 280
# How long Orca may take to say a step's phrases.
STEP_SECONDS = 10

# How long a player's hand holds the mouse button down in a click. A reader
# that takes the press only once the click's window has come (Orca 43 does,
# when it is slow) takes that window for the one clicked in, and says
# nothing of it as it comes.
CLICK_SECONDS = 0.1


def act(game, action):
    if isinstance(action, Click):
        game.wait_visible(action.window)
        x, y = game.point(action.window, *action.point)
        game.session.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1", "sleep", str(CLICK_SECONDS),
                         "mouseup", "1")
    elif action:
        game.key(action)


def run_steps(reader, game, checks, steps, label):
    """Plays the steps; returns the mark of each, where its speech starts.
    A step that ends with the game's words waits until Orca is quiet, as
    a player listens, and its words must be heard whole: nothing cuts them
    short before the next key."""
    marks = []
    for what, action, phrases, anywhere in steps:
        since = reader.mark()
        marks.append(since)
        act(game, action)
        missing, _ = reader.wait_for_all(phrases, since, timeout=STEP_SECONDS)
        for phrase in anywhere:
            missing += reader.wait_for_all([phrase], since, timeout=STEP_SECONDS)[0]
        cut = ""
        if not missing and ends_with_words(phrases):
            reader.settle()
            cut = reader.cut_short(phrases[-1], since)
        said = phrases + [f"{p} (anywhere)" for p in anywhere]
        checks.ok(not missing and not cut, f"{label}{what}: Orca says {said}" +
                  (f"; missing {missing[:1]}, heard {reader.speech()[since:]}" if missing else "") +
                  (f"; then cut them short for {cut!r}" if cut else ""))
    return marks


def keep(report, name, reader):
    """What Orca said, and its whole debug file, which shows why."""
    if report:
        with open(os.path.join(report, f"speech-{name}.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(reader.speech()) + "\n")
        if os.path.exists(reader.log):
            shutil.copyfile(reader.log, os.path.join(report, f"orca-debug-{name}.txt"))


def check_speech(reader, checks, steps, marks, label, start=None):
    """What holds beyond each step's table: see the module's doc."""
    said = reader.speech()
    check_columns(checks, steps, marks, said, label, start)
    check_heard_once(checks, steps, said, label)
    check_no_clock(checks, said, label)


def game_by(executable, checks, report, name, table):
    """Orca from the start, through a whole game of `table`."""
    session = XSession(window_manager="openbox", session_bus=True)
    try:
        session.start_accessibility_bus()
        reader = session.start_screen_reader()
        steps = steps_for(table, reader.version)
        game = Quarvel(session, executable)
        try:
            game.wait_visible(SPLASH, timeout=20)
            marks = run_steps(reader, game, checks, steps, f"{name}: ")
            if name == "keys":
                game.key("alt+o")
                checks.ok(game.exit_code() == 0, "\"&Oui\" ends the program with exit code 0")
        finally:
            keep(report, name, reader)
        check_speech(reader, checks, steps, marks, f"{name}: ")
    finally:
        session.close()


def late_reader(executable, checks, report):
    """The bus and then Orca started once the game is under way."""
    session = XSession(window_manager="openbox", session_bus=True)
    try:
        game = Quarvel(session, executable)
        game.wait_visible(SPLASH, timeout=20)
        game.key("alt+j")
        game.wait_visible(BOARD, timeout=10)
        game.wait_hidden(SPLASH)
        game.key("Return", "Tab", "Return")
        wait_for("two moves", lambda: game.colour_at(BOARD, *disc_centre(2)) == YELLOW, timeout=5)
        session.start_accessibility_bus()
        try:
            tree = read_tree(session, game.process.pid)
        except AssertionError as e:
            checks.ok(False, f"late: the program is on the accessibility bus started after two moves ({e})")
            return
        save(report, "atspi-late.json", tree)
        late_tree(checks, tree)
        reader = session.start_screen_reader()
        steps = steps_for(LATE, reader.version)
        try:
            marks = run_steps(reader, game, checks, steps, "late: ")
        finally:
            keep(report, "late", reader)
        check_speech(reader, checks, steps, marks, "late: ", start={1: [RED], 2: [YELLOW]})
    finally:
        session.close()


def late_tree(checks, tree):
    windows = [(w["role"], w["name"], "showing" in w["states"]) for w in tree["children"]]
    checks.ok(windows == [("frame", "Quarvel", True)],
              f"late: the tree holds the shown board and no hidden window (read {windows})")
    board_window = next((w for w in tree["children"] if w["name"] == "Quarvel"), {"description": ""})
    want = "Au tour de : rouge. Rouge : 200 points, jaune : 200 points. Colonne 1 : rouge. Colonne 2 : jaune."
    checks.ok(board_window["description"] == want,
              f"late: the board reads as it stands: {want!r} (read {board_window['description']!r})")
    columns = [n["name"] for n in nodes(tree) if n["name"].startswith("Colonne ")][:3]
    want = [f"Colonne 1. {column_words([RED])}", f"Colonne 2. {column_words([YELLOW])}",
            f"Colonne 3. {column_words([])}"]
    checks.ok(columns == want, f"late: the column buttons read their columns (read {columns})")
    spoken = texts(board_window)
    checks.ok("Au tour de : rouge" in spoken and "Joueur en" not in spoken,
              f"late: the turn indicator reads \"Au tour de : rouge\" (read {spoken})")


def prove_tables():
    """The tables' wins come where they say, and no sooner: the moves before
    the step that brings the winner make no four, and red's move in that
    step makes one. (The moves are the same for every version of Orca.)"""
    for name, table in (("keyboard", GAME), ("mouse", MOUSE)):
        moves = ""
        for step in steps_for(table, 0):
            phrases = step.phrases + step.anywhere
            made = MOVE.findall(" ".join(phrases))
            if WINNER not in phrases:
                moves += "".join(column for _, column in made)
                continue
            try:
                before = board.play(moves, RED)
            except ValueError as e:
                sys.exit(f"the {name} table: before its winner, {e}")
            try:
                board.play("".join(column for _, column in made), RED, before)
            except ValueError:
                if [mover for mover, _ in made] == ["Rouge"]:
                    break
            sys.exit(f"the {name} table: the step that brings its winner is not red's four ({made})")
        else:
            sys.exit(f"the {name} table brings no winner")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--report", help="folder for what Orca said and the tree read late")
    args = parser.parse_args()
    executable = os.path.abspath(args.executable)
    report_folder(args.report)
    prove_tables()

    def every_run(checks):
        game_by(executable, checks, args.report, "keys", GAME)
        game_by(executable, checks, args.report, "mouse", MOUSE)
        late_reader(executable, checks, args.report)
    run_checked(BOUND_SECONDS, every_run)


if __name__ == "__main__":
    main()
