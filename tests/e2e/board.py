"""The game's rules, as the end-to-end tests need them: which colour each
move of a sequence drops, and a full board without four in a line."""

from layout import RED, YELLOW

# A full board on which neither colour ever has four in a line, whoever
# starts; play() proves it move by move before the test clicks anything.
DRAW_SEQUENCE = "123456712345671234567214365172345671234567"

NAMES = {(255, 0, 0): "red", (255, 255, 0): "yellow", (255, 255, 255): "white"}


def disc(column, row):
    """Number n of disc Sn; row 1 is the bottom row."""
    return 7 * (row - 1) + column


def colour_name(rgb):
    return NAMES.get(tuple(rgb), str(tuple(rgb)))


def has_four(cells):
    """Whether any of the 69 windows of four cells holds one colour."""
    for (c, r), colour in cells.items():
        for dc, dr in ((1, 0), (0, 1), (1, 1), (1, -1)):
            if all(cells.get((c + k * dc, r + k * dr)) == colour for k in range(1, 4)):
                return True
    return False


def play(columns, first, discs=None):
    """Plays the moves of `columns` (a string of column numbers), starting
    with colour `first`, on `discs` (disc number to colour; empty when not
    given). Returns the discs after the moves. Raises ValueError when a
    column overflows or a move makes four in a line, so a test never plays
    into a state it did not mean to reach."""
    discs = dict(discs or {})
    colour = first
    for move, number in enumerate(columns, 1):
        column = int(number)
        row = next((r for r in range(1, 7) if disc(column, r) not in discs), None)
        if row is None:
            raise ValueError(f"column {column} is already full")
        discs[disc(column, row)] = colour
        cells = {((n - 1) % 7 + 1, (n - 1) // 7 + 1): c for n, c in discs.items()}
        if has_four(cells):
            raise ValueError(f"move {move} (column {column}) makes four in a line")
        colour = YELLOW if colour == RED else RED
    return discs
