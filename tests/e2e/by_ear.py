"""The game by ear: what Orca says at each step of a game played with the
keys and of one played with the mouse, as tables that hold for Orca 43 and
Orca 48 alike, each difference between them named where it stands; and the
checks of what Orca said beyond each step's table."""

import re
from collections import namedtuple

from layout import ALERT, BOARD, COLOUR_WORDS, PLAY_BUTTON, RED, SPLASH, WINNER, YELLOW, button_centre

# A mouse click on a client point of a window.
Click = namedtuple("Click", "window point")
# A phrase that only Orca before `major` says.
Before = namedtuple("Before", "major phrase")
# Words, then the phrases of a window, which Orca from `major` on may say
# before the words.
Loose = namedtuple("Loose", "major words window")
# A phrase that Orca from `major` on may leave out: the focused button of a
# window that a key brings. When Orca 48 takes the key only after the window
# has come, as on a busy machine, it finds the window active as it handles
# the key and says it, then makes the window's focused button its focus
# without a word, and the button's own focus event changes nothing for it.
# Orca 43 says the button each time.
Unsaid = namedtuple("Unsaid", "major phrase")
# A step as a version of Orca says it: its phrases in order, and those it
# says anywhere in the step.
Step = namedtuple("Step", "what action phrases anywhere")

REPLAY_BUTTON = (64 + 52, 144 + 16)           # Form5's Button1 "&Rejouer"
OK_BUTTON = (64 + 48, 96 + 12)                # Form4's Button1 "&Ok"


def move(colour, column, row, score, full=False):
    """What a move makes the game say."""
    mover, other = ("Rouge", "jaune") if colour == RED else ("Jaune", "rouge")
    filled = " Colonne pleine." if full else ""
    return (f"{mover} joue en colonne {column}, rang {row}.{filled} {mover} : {score} points. "
            f"Au tour de : {other}.")


def column_words(discs):
    """What a column button says of its column after its number, `discs`
    from the bottom."""
    if not discs:
        return "Vide."
    free = 6 - len(discs)
    rest = "Pleine." if free == 0 else f"{free} case libre." if free == 1 else f"{free} cases libres."
    return f"De bas en haut : {', '.join(COLOUR_WORDS[d] for d in discs)}. {rest}"


def tab(column, discs=()):
    """What Orca says as the focus lands on a column button."""
    return [f"Colonne {column}", column_words(list(discs))]


def board_words(turn, red=210, yellow=210, columns=None):
    """The board window's description."""
    text = f"Au tour de : {COLOUR_WORDS[turn]}. Rouge : {red} points, jaune : {yellow} points."
    if not columns:
        return text + " Plateau vide."
    for c, discs in sorted(columns.items()):
        full = ", pleine" if len(discs) == 6 else ""
        text += f" Colonne {c} : {', '.join(COLOUR_WORDS[d] for d in discs)}{full}."
    return text


# Orca 48 reads no window's description when it comes to it from no focus
# at all: it forgets the focus as the active window goes, the splash window
# or a dialog closed with the mouse (after a key it finds the focus again
# before the next window comes). Orca 43 reads it each time.
def arriving(description):
    return Before(48, description)


# A window that comes with a move's words: the alert, shown by the same
# key or click, and the winner, at the judge's next tick, 0 to 150 ms
# later. Orca 48 takes events by priority, window events before all else:
# when the window's events reach it before it has taken the words (it is
# still busy with what came before them: a click's own mouse events, for
# each of which it asks the program about its window, the focus the click
# moves, the focused column read again, or a burst of events it takes in
# one go), it says the window first and the words after it. Orca 43 takes
# events in the order they come, and says the words first.
def bringing(words, window):
    return [Loose(48, words, window)]


R, Y = RED, YELLOW
FULL_SIX = [Y, R, Y, R, Y, R]
ALERT_WORDS = ["Alerte !", "Le segment est plein !", "Ok"]
# The same, brought by a key.
KEY_ALERT_WORDS = ["Alerte !", "Le segment est plein !", Unsaid(48, "Ok")]

# The keyboard-only game, one key at a time as a player listens: each
# step's key and the phrases Orca must say after it, in order. Columns are
# reached with Tab and Shift+Tab from the column in focus.
GAME = [
    ("the splash", None, ["Bienvenue à Quarvel", "Jouer"]),
    ("\"&Jouer\"", "alt+j", ["Quarvel", arriving(board_words(R)), *tab(1)]),
    ("Tab", "Tab", tab(2)),
    ("Tab", "Tab", tab(3)),
    ("Tab", "Tab", tab(4)),
    ("Enter on column 4", "Return", [move(R, 4, 1, 200)]),
    ("Enter again", "Return", [move(Y, 4, 2, 200)]),
    ("Shift+Tab", "shift+Tab", tab(3)),
    ("Enter on column 3", "Return", [move(R, 3, 1, 190)]),
    ("Tab", "Tab", tab(4, [R, Y])),
    ("Tab", "Tab", tab(5)),
    ("Enter on column 5", "Return", [move(Y, 5, 1, 190)]),
    ("Enter again", "Return", [move(R, 5, 2, 180)]),
    ("Shift+Tab", "shift+Tab", tab(4, [R, Y])),
    ("Shift+Tab", "shift+Tab", tab(3, [R])),
    ("Enter on column 3", "Return", [move(Y, 3, 2, 180)]),
    ("Shift+Tab", "shift+Tab", tab(2)),
    ("Enter on column 2", "Return", [move(R, 2, 1, 170)]),
    ("Shift+Tab", "shift+Tab", tab(1)),
    ("Enter on column 1", "Return", [move(Y, 1, 1, 170)]),
    # Tab across the board in play.
    ("Tab", "Tab", tab(2, [R])),
    ("Tab", "Tab", tab(3, [R, Y])),
    ("Tab", "Tab", tab(4, [R, Y])),
    ("Tab", "Tab", tab(5, [Y, R])),
    ("Tab", "Tab", tab(6)),
    ("Tab", "Tab", tab(7)),
    ("Shift+Tab", "shift+Tab", tab(6)),
    ("Enter on column 6", "Return", [move(R, 6, 1, 160)]),
    ("Tab", "Tab", tab(7)),
    ("Enter on column 7", "Return", [move(Y, 7, 1, 160)]),
    ("Shift+Tab", "shift+Tab", tab(6, [R])),
    ("Enter on column 6", "Return", [move(R, 6, 2, 150)]),
    ("Tab", "Tab", tab(7, [Y])),
    ("Enter on column 7", "Return", [move(Y, 7, 2, 150)]),
    ("Shift+Tab", "shift+Tab", tab(6, [R, R])),
    ("Enter on column 6", "Return", [move(R, 6, 3, 140)]),
    ("Tab", "Tab", tab(7, [Y, Y])),
    ("Enter on column 7", "Return", [move(Y, 7, 3, 140)]),
    ("Shift+Tab", "shift+Tab", tab(6, [R, R, R])),
    # The move, and its result.
    ("four red in column 6", "Return",
     bringing(move(R, 6, 4, 130), [WINNER, "Les rouges gagnent.", Unsaid(48, "Rejouer")])),
    ("the winner's \"&Rejouer\"", "Return", ["Quarvel", board_words(Y), *tab(6)]),
    # Column 6 filled from the bottom, yellow first.
    ("Enter on column 6", "Return", [move(Y, 6, 1, 200)]),
    ("Enter on column 6", "Return", [move(R, 6, 2, 200)]),
    ("Enter on column 6", "Return", [move(Y, 6, 3, 190)]),
    ("Enter on column 6", "Return", [move(R, 6, 4, 190)]),
    ("Enter on column 6", "Return", [move(Y, 6, 5, 180)]),
    ("Enter on column 6", "Return", [move(R, 6, 6, 180, full=True)]),
    # The refused move, and its alert.
    ("Enter on the full column", "Return",
     bringing("La colonne 6 est pleine. Au tour de : jaune.", KEY_ALERT_WORDS)),
    ("the alert's \"&Ok\"", "Return", ["Quarvel", board_words(Y, 180, 180, {6: FULL_SIX}), *tab(6, FULL_SIX)]),
    ("the board's \"&Rejouer\"", "alt+r", ["Nouvelle partie. Au tour de : jaune."]),
    ("Tab after the new game", "Tab", tab(7)),
    ("\"&Quitter\"", "alt+q", ["Confirmation", "Voulez vous vraiment quitter ?", Unsaid(48, "Non")]),
]


def click(column):
    return Click(BOARD, button_centre(column))


# The game with the mouse: each click's words are the move's, once. Orca
# 48 reads the clicked button as it takes the focus, as it stands then;
# Orca 43 does not.
MOUSE = [
    ("the splash", None, ["Bienvenue à Quarvel", "Jouer"]),
    ("a click on \"&Jouer\"", Click(SPLASH, PLAY_BUTTON), ["Quarvel", arriving(board_words(R)), *tab(1)]),
    ("a click on column 1", click(1), [move(R, 1, 1, 200)]),
    ("a click on column 2", click(2), [move(Y, 2, 1, 200)]),
    ("a click on column 1", click(1), [move(R, 1, 2, 190)]),
    ("a click on column 2", click(2), [move(Y, 2, 2, 190)]),
    ("a click on column 1", click(1), [move(R, 1, 3, 180)]),
    ("a click on column 2", click(2), [move(Y, 2, 3, 180)]),
    ("four red in column 1", click(1), bringing(move(R, 1, 4, 170), [WINNER, "Les rouges gagnent.", "Rejouer"])),
    ("a click on the winner's \"&Rejouer\"", Click(WINNER, REPLAY_BUTTON),
     ["Quarvel", arriving(board_words(Y)), *tab(1)]),
    *[("a click on column 3", click(3), [move(colour, 3, row, 200 - 10 * ((row - 1) // 2), full=row == 6)])
      for row, colour in enumerate(FULL_SIX, start=1)],
    ("a click on the full column", click(3), bringing("La colonne 3 est pleine. Au tour de : jaune.", ALERT_WORDS)),
    ("a click on the alert's \"&Ok\"", Click(ALERT, OK_BUTTON),
     ["Quarvel", arriving(board_words(Y, 180, 180, {3: FULL_SIX})), *tab(3, FULL_SIX)]),
]

# The reader switched on during a game: two moves made before the bus.
LATE = [
    ("Shift+Tab", "shift+Tab", tab(1, [R])),
    ("Tab", "Tab", tab(2, [Y])),
    ("Enter on column 2", "Return", [move(R, 2, 2, 190)]),
]


def said_by(phrases, major):
    """The phrases that Orca `major` must say, of plain ones and Unsaid."""
    return [p.phrase if isinstance(p, Unsaid) else p for p in phrases
            if not (isinstance(p, Unsaid) and major >= p.major)]


def steps_for(table, major):
    """The table as Orca `major` says it: Steps."""
    steps = []
    for what, action, phrases in table:
        ordered, anywhere = [], []
        for p in phrases:
            if isinstance(p, Before) and major < p.major:
                ordered.append(p.phrase)
            elif isinstance(p, Loose):
                window = said_by(p.window, major)
                ordered += window if major >= p.major else [p.words, *window]
                anywhere += [p.words] if major >= p.major else []
            elif not isinstance(p, Before):
                ordered += said_by([p], major)
        steps.append(Step(what, action, ordered, anywhere))
    return steps


# How the game's announcements begin: a move, a refused move, a new game.
ANNOUNCED = ("Rouge joue ", "Jaune joue ", "La colonne ", "Nouvelle partie")
MOVE = re.compile(r"(Rouge|Jaune) joue en colonne (\d), rang \d\.")
RESULTS = (WINNER, "Egalité..")
READING = re.compile(r"Colonne (\d)\. (.+?\.) (?:push )?button")
CLOCK = re.compile(r"\d\d:\d\d:\d\d")


def ends_with_words(phrases):
    """The step's last phrase is an announcement: no window comes with it."""
    return bool(phrases) and phrases[-1].startswith(ANNOUNCED)


def states_of(columns, action, phrases):
    """The board's columns as they stand during a step, from those before
    it: after its move, and emptied after a result or a new game. A click
    is read as it lands too, before its move."""
    before = {c: list(d) for c, d in columns.items()}
    for phrase in phrases:
        for mover, column in MOVE.findall(phrase):
            columns[int(column)].append(RED if mover == "Rouge" else YELLOW)
    states = [{c: list(d) for c, d in columns.items()}]
    if any(p in RESULTS or p.startswith("Nouvelle partie") for p in phrases):
        for discs in columns.values():
            discs.clear()
        states.append({c: [] for c in columns})
    return states + ([before] if isinstance(action, Click) else [])


def check_columns(checks, steps, marks, said, label, start=None):
    """Every column Orca reads is the column as it stood during the step."""
    columns = {c: list((start or {}).get(c, [])) for c in range(1, 8)}
    readings, stale = 0, []
    for k, (what, action, phrases, anywhere) in enumerate(steps):
        states = states_of(columns, action, phrases + anywhere)
        end = marks[k + 1] if k + 1 < len(marks) else len(said)
        for utterance in said[marks[k]:end]:
            for column, words in READING.findall(utterance):
                readings += 1
                if all(words != column_words(state[int(column)]) for state in states):
                    stale.append(f"{what}: {utterance!r}")
    checks.ok(not stale, f"{label}every column Orca read is the column as it stood ({readings} readings)" +
              (f"; old: {stale}" if stale else ""))


def check_heard_once(checks, steps, said, label):
    """Each announcement is spoken once in the whole run."""
    for phrase in [p for step in steps for p in step.phrases + step.anywhere if p.startswith(ANNOUNCED)]:
        count = sum(phrase in u for u in said)
        checks.ok(count == 1, f"{label}heard once: {phrase!r} (heard {count} times)")


def check_no_clock(checks, said, label):
    clock = [u for u in said if CLOCK.search(u)]
    checks.ok(not clock, f"{label}nothing speaks the clock (heard {clock[:3]})")
