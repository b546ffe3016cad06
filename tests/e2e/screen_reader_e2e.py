#!/usr/bin/python3
"""End-to-end test of the game by ear: the real program under openbox with
the accessibility bus and the Orca screen reader, played with the keyboard
alone, and what Orca says at each step checked against a table.

    screen_reader_e2e.py EXECUTABLE [--report DIR]

Two runs:
- Orca from the start: the splash, "&Jouer", Tab across the columns,
  Enter on a column, moves to a win, the winner's "&Rejouer", a column
  filled and its alert, the board's "&Rejouer", the quit confirmation.
  Each step's phrases must come in order, each inside one utterance;
  Orca's own words ("push button", "frame") are English, its locale being
  C, and are not looked at. Every move is heard once, and nothing speaks
  the clock.
- A screen reader switched on during a game: the accessibility bus
  started after two moves, the tree read through pyatspi (the shown board
  only, as it stands), then Orca started on it and the game played on.

With --report, what Orca said goes to DIR/speech-*.txt and the tree read
late to DIR/atspi-late.json.
"""

import argparse
import os
import re
import sys

import board
from accessible_tree import nodes, read_tree, save, texts
from game import Quarvel, report_folder, run_checked
from layout import BOARD, RED, SPLASH, YELLOW, disc_centre
from sessions import XSession, wait_for

# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 240
# How long Orca may take to say a step's phrases.
STEP_SECONDS = 10


def move(colour, column, row, score, full=False):
    """What a move makes the game say."""
    mover, other = ("Rouge", "jaune") if colour == RED else ("Jaune", "rouge")
    filled = " Colonne pleine." if full else ""
    return (f"{mover} joue en colonne {column}, rang {row}.{filled} {mover} : {score} points. "
            f"Au tour de : {other}.")


def tab(column, holds):
    """What Orca says as the focus lands on a column button."""
    return [f"Colonne {column}", holds]


EMPTY = "Vide."

# The keyboard-only game, one key at a time as a player listens: each
# step's key and the phrases Orca must say after it, in order. Columns are
# reached with Tab and Shift+Tab from the column in focus.
GAME = [
    ("the splash", None, ["Bienvenue à Quarvel", "Jouer"]),
    ("\"&Jouer\"", "alt+j",
     ["Quarvel", "Au tour de : rouge. Rouge : 210 points, jaune : 210 points. Plateau vide.", *tab(1, EMPTY)]),
    ("Tab", "Tab", tab(2, EMPTY)),
    ("Tab", "Tab", tab(3, EMPTY)),
    ("Tab", "Tab", tab(4, EMPTY)),
    ("Enter on column 4", "Return", [move(RED, 4, 1, 200)]),
    ("Enter again", "Return", [move(YELLOW, 4, 2, 200)]),
    ("Shift+Tab", "shift+Tab", tab(3, EMPTY)),
    ("Enter on column 3", "Return", [move(RED, 3, 1, 190)]),
    ("Tab", "Tab", tab(4, "De bas en haut : rouge, jaune. 4 cases libres.")),
    ("Tab", "Tab", tab(5, EMPTY)),
    ("Enter on column 5", "Return", [move(YELLOW, 5, 1, 190)]),
    ("Enter again", "Return", [move(RED, 5, 2, 180)]),
    ("Shift+Tab", "shift+Tab", tab(4, "De bas en haut : rouge, jaune. 4 cases libres.")),
    ("Shift+Tab", "shift+Tab", tab(3, "De bas en haut : rouge. 5 cases libres.")),
    ("Enter on column 3", "Return", [move(YELLOW, 3, 2, 180)]),
    ("Shift+Tab", "shift+Tab", tab(2, EMPTY)),
    ("Enter on column 2", "Return", [move(RED, 2, 1, 170)]),
    ("Shift+Tab", "shift+Tab", tab(1, EMPTY)),
    ("Enter on column 1", "Return", [move(YELLOW, 1, 1, 170)]),
    # Tab across the board in play.
    ("Tab", "Tab", tab(2, "De bas en haut : rouge. 5 cases libres.")),
    ("Tab", "Tab", tab(3, "De bas en haut : rouge, jaune. 4 cases libres.")),
    ("Tab", "Tab", tab(4, "De bas en haut : rouge, jaune. 4 cases libres.")),
    ("Tab", "Tab", tab(5, "De bas en haut : jaune, rouge. 4 cases libres.")),
    ("Tab", "Tab", tab(6, EMPTY)),
    ("Tab", "Tab", tab(7, EMPTY)),
    ("Shift+Tab", "shift+Tab", tab(6, EMPTY)),
    ("Enter on column 6", "Return", [move(RED, 6, 1, 160)]),
    ("Tab", "Tab", tab(7, EMPTY)),
    ("Enter on column 7", "Return", [move(YELLOW, 7, 1, 160)]),
    ("Shift+Tab", "shift+Tab", tab(6, "De bas en haut : rouge. 5 cases libres.")),
    ("Enter on column 6", "Return", [move(RED, 6, 2, 150)]),
    ("Tab", "Tab", tab(7, "De bas en haut : jaune. 5 cases libres.")),
    ("Enter on column 7", "Return", [move(YELLOW, 7, 2, 150)]),
    ("Shift+Tab", "shift+Tab", tab(6, "De bas en haut : rouge, rouge. 4 cases libres.")),
    ("Enter on column 6", "Return", [move(RED, 6, 3, 140)]),
    ("Tab", "Tab", tab(7, "De bas en haut : jaune, jaune. 4 cases libres.")),
    ("Enter on column 7", "Return", [move(YELLOW, 7, 3, 140)]),
    ("Shift+Tab", "shift+Tab", tab(6, "De bas en haut : rouge, rouge, rouge. 3 cases libres.")),
    ("four red in column 6", "Return", [move(RED, 6, 4, 130), "Félicitations..", "Les rouges gagnent.", "Rejouer"]),
    ("the winner's \"&Rejouer\"", "Return",
     ["Quarvel", "Au tour de : jaune. Rouge : 210 points, jaune : 210 points. Plateau vide.", *tab(6, EMPTY)]),
    # Column 6 filled from the bottom, yellow first.
    ("Enter on column 6", "Return", [move(YELLOW, 6, 1, 200)]),
    ("Enter on column 6", "Return", [move(RED, 6, 2, 200)]),
    ("Enter on column 6", "Return", [move(YELLOW, 6, 3, 190)]),
    ("Enter on column 6", "Return", [move(RED, 6, 4, 190)]),
    ("Enter on column 6", "Return", [move(YELLOW, 6, 5, 180)]),
    ("Enter on column 6", "Return", [move(RED, 6, 6, 180, full=True)]),
    ("Enter on the full column", "Return",
     ["La colonne 6 est pleine. Au tour de : jaune.", "Alerte !", "Le segment est plein !", "Ok"]),
    ("the alert's \"&Ok\"", "Return",
     ["Quarvel", "Au tour de : jaune. Rouge : 180 points, jaune : 180 points. "
      "Colonne 6 : jaune, rouge, jaune, rouge, jaune, rouge, pleine.",
      *tab(6, "De bas en haut : jaune, rouge, jaune, rouge, jaune, rouge. Pleine.")]),
    ("the board's \"&Rejouer\"", "alt+r", ["Nouvelle partie. Au tour de : jaune."]),
    ("Tab after the new game", "Tab", tab(7, EMPTY)),
    ("\"&Quitter\"", "alt+q", ["Confirmation", "Voulez vous vraiment quitter ?", "Non"]),
]

# The moves the table plays, for the rules to prove before any key: red's
# four in column 6 comes with the last of them, and no four before.
MOVES_BEFORE_THE_WIN = "44355321676767"
CLOCK = re.compile(r"\d\d:\d\d:\d\d")


def run_steps(reader, game, checks, steps, label):
    for what, key, phrases in steps:
        since = reader.mark()
        if key:
            game.key(key)
        missing, heard = reader.wait_for_all(phrases, since, timeout=STEP_SECONDS)
        checks.ok(not missing, f"{label}{what}: Orca says {phrases}" +
                  (f"; missing {missing[:1]}, heard {heard}" if missing else ""))


# How the game's announcements begin: a move, a refused move, a new game.
ANNOUNCED = ("Rouge joue ", "Jaune joue ", "La colonne ", "Nouvelle partie")


def heard_once(reader, checks, steps, label):
    """Each announcement is spoken once in the whole run."""
    said = reader.speech()
    for phrase in [p for _, _, phrases in steps for p in phrases if p.startswith(ANNOUNCED)]:
        count = sum(phrase in u for u in said)
        checks.ok(count == 1, f"{label}heard once: {phrase!r} (heard {count} times)")


def keep(report, name, reader):
    if report:
        with open(os.path.join(report, name), "w", encoding="utf-8") as f:
            f.write("\n".join(reader.speech()) + "\n")


def whole_game(executable, checks, report):
    """Orca from the start, through a whole game played with the keys."""
    session = XSession(window_manager="openbox", session_bus=True)
    try:
        session.start_accessibility_bus()
        reader = session.start_screen_reader()
        game = Quarvel(session, executable)
        try:
            game.wait_visible(SPLASH, timeout=20)
            run_steps(reader, game, checks, GAME, "")
            game.key("alt+o")
            checks.ok(game.exit_code() == 0, "\"&Oui\" ends the program with exit code 0")
        finally:
            keep(report, "speech-game.txt", reader)
        heard_once(reader, checks, GAME, "")
        clock = [u for u in reader.speech() if CLOCK.search(u)]
        checks.ok(not clock, f"nothing speaks the clock (heard {clock[:3]})")
    finally:
        session.close()


# The reader switched on during a game: two moves made before the bus.
LATE = [
    ("Shift+Tab", "shift+Tab", tab(1, "De bas en haut : rouge. 5 cases libres.")),
    ("Tab", "Tab", tab(2, "De bas en haut : jaune. 5 cases libres.")),
    ("Enter on column 2", "Return", [move(RED, 2, 2, 190)]),
]


def described(tree, name):
    return next((n["description"] for n in nodes(tree) if n["name"] == name), None)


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
            tree = read_tree(session, game)
        except AssertionError as e:
            checks.ok(False, f"late: the program is on the accessibility bus started after two moves ({e})")
            return
        save(report, "atspi-late.json", tree)
        windows = [(w["role"], w["name"], "showing" in w["states"]) for w in tree["children"]]
        checks.ok(windows == [("frame", "Quarvel", True)],
                  f"late: the tree holds the shown board and no hidden window (read {windows})")
        board_window = next((w for w in tree["children"] if w["name"] == "Quarvel"), {"description": ""})
        want = "Au tour de : rouge. Rouge : 200 points, jaune : 200 points. Colonne 1 : rouge. Colonne 2 : jaune."
        checks.ok(board_window["description"] == want,
                  f"late: the board reads as it stands: {want!r} (read {board_window['description']!r})")
        columns = {c: described(tree, f"Colonne {c}") for c in (1, 2, 3)}
        checks.ok(columns == {1: "De bas en haut : rouge. 5 cases libres.",
                              2: "De bas en haut : jaune. 5 cases libres.", 3: EMPTY},
                  f"late: the column buttons read their columns (read {columns})")
        spoken = texts(board_window)
        checks.ok("Au tour de : rouge" in spoken and "Joueur en" not in spoken,
                  f"late: the turn indicator reads \"Au tour de : rouge\" (read {spoken})")
        reader = session.start_screen_reader()
        try:
            run_steps(reader, game, checks, LATE, "late: ")
        finally:
            keep(report, "speech-late.txt", reader)
        heard_once(reader, checks, LATE, "late: ")
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--report", help="folder for what Orca said and the tree read late")
    args = parser.parse_args()
    executable = os.path.abspath(args.executable)
    report_folder(args.report)
    before = board.play(MOVES_BEFORE_THE_WIN, RED)
    cells = {((n - 1) % 7 + 1, (n - 1) // 7 + 1): c for n, c in before.items()}
    if not board.has_four({**cells, (6, 4): RED}):
        sys.exit("red's move in column 6 after the table's moves makes no four")
    def both(checks):
        whole_game(executable, checks, args.report)
        late_reader(executable, checks, args.report)
    run_checked(BOUND_SECONDS, both)


if __name__ == "__main__":
    main()
