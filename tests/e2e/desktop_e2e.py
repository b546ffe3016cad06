#!/usr/bin/python3
"""End-to-end test of the program as a citizen of a Linux desktop: the real
executable under a real window manager of X11, or on a Wayland session
(KWin, mutter, GNOME Shell, Plasma) through XWayland, with a session bus,
the accessibility bus and a sound server, played through a short game.

    desktop_e2e.py EXECUTABLE --window-manager SESSION
                   [--desktop-file FILE] [--report DIR]

SESSION is openbox, xfwm4, kwin, mutter, kwin-wayland, mutter-wayland,
gnome-shell or plasma (the last two, the desktops of Debian 13, with the game
installed from the desktop file; skipped on Debian 12).
At each step it checks what taskbars, pagers and Alt+Tab go by, what the
window manager stacks, activates and offers in the title bar (on KWin's
Wayland sessions as KWin reports it, elsewhere as the EWMH properties say),
the windows' sizes and places, the turning title, what a screen reader
reads through the accessibility bus, and that the alert sound is heard on
the sound server. The board comes up with the quit confirmation asked from
the splash still open, and the player reaches it behind the board. With
--report it saves the accessibility trees it read
and a picture of each window in its frame (under xfwm4 the panel's too)
into DIR.
"""

import argparse
import os
import re
import time

import board
from accessible_tree import nodes, read_tree, save, texts, wait_window
from game import BURST_SECONDS, Quarvel, expect_board, expect_centred, play, report_folder, run_checked
from layout import (ALERT, BOARD, CAPTIONS, COLOUR_WORDS, CONFIRM, CONTACT, DRAW, GAUGE_BOX, LIME, PLAY_BUTTON, RED,
                    SPLASH, TURN_CENTRE, WHITE, WINNER, YELLOW, button_centre)
from sessions import COMPOSITORS, SESSIONS, SHELLS, desktop_entry, open_session, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
DESKTOP_FILE = os.path.join(HERE, "..", "..", "data", "org.example.Quarvel.desktop")

# X resource ids carry their client's number above these bits (the
# server's resource id mask), so windows created by one connection share
# the bits above them.
CLIENT_ID_MASK = ~0x1FFFFF

# Well within the runner's time-out, so the session is always closed.
BOUND_SECONDS = 240

# Long enough for the theme's bell, about half a second, to be played
# and recorded.
BELL_SECONDS = 1.2

# How soon after a window comes to the front a player clicks into it, at
# the soonest. mutter 48 on X11 drops a click that comes within a few
# milliseconds of an activation, into any program's window (a bare X
# window's too); 20 ms later none was lost in hundreds.
CLICK_AFTER_SWITCH = 0.1

# The texts a screen reader must find in each dialog, beyond its title.
DIALOG_TEXTS = {
    ALERT: ["Le segment est plein !", ">> choisissez un autre <<"],
    CONFIRM: ["Voulez vous vraiment quitter ?"],
    CONTACT: ["Quarvel", "Décembre 2006", "varko@example.org",
              "Ce jeu respecte le règlement du Concours des Petits Jeux,"],
    WINNER: ["Félicitations !"],
}
REPORT_NAMES = {ALERT: "alert", CONFIRM: "confirmation", CONTACT: "contact", WINNER: "winner"}
PICTURES = {**REPORT_NAMES, SPLASH: "splash", BOARD: "board", DRAW: "draw"}
# Window managers that offer to close any window whatever it asks for:
# openbox with a button, xfwm4 by its keys only.
CLOSE_ANYWAY = {"openbox", "xfwm4"}
MAIN_ROLES = {"frame", "window"}
DIALOG_ROLES = {"dialog", "alert"}


class Desktop:
    """What the window manager reports about the program's windows."""

    def __init__(self, session, game):
        self.session = session
        self.game = game
        self.screen = game.screen
        self.manager = game.manager
        self.client = None
        self.other = None       # another program's window, once there

    def properties(self, window):
        return self.screen.properties(window)

    def stacking(self):
        return self.manager.stacking()

    def active(self):
        return self.manager.active()

    def viewable(self, window):
        return self.screen.viewable(window)

    def program_windows(self):
        """The program's managed windows, known by the X connection that
        made them rather than by what they say of themselves."""
        if self.client is None:
            self.client = self.game.forms()[SPLASH] & CLIENT_ID_MASK
        return [w for w in self.screen.client_list() if w & CLIENT_ID_MASK == self.client]

    def entries(self):
        """The program's windows that taskbars and Alt+Tab list."""
        return self.manager.listed(self.program_windows())


def expect_one_entry(desktop, checks, main, step):
    """Exactly one of the program's windows is listed, and it is the visible
    main window `main`. The window manager may take a moment to manage a
    window just shown."""
    window = desktop.game.forms()[main]
    try:
        wait_for(f"one taskbar entry at {step}", lambda: desktop.entries() == [window], timeout=2,
                 interval=0.05)
    except AssertionError:
        pass
    found = desktop.entries()
    listed = [f"{hex(w)} {desktop.properties(w)}" for w in found]
    checks.ok(found == [window] and desktop.viewable(window),
              f"{step}: one taskbar and Alt+Tab entry, the visible {main!r} "
              f"(listed: {listed or 'none'})")
    if desktop.session.name in TASK_BUTTONS and desktop.other:
        expect_tasklist(desktop.session, desktop.game, desktop, checks, main, step)


def expect_keyboard_back(desktop, checks, main, dialog):
    """A dialog closed: the window manager gives the keyboard back to the
    window it belonged to, not to another program's window."""
    window = desktop.game.forms()[main]
    try:
        wait_for(f"{main!r} active", lambda: desktop.active() == window, timeout=2)
    except AssertionError:
        pass
    active = desktop.active()
    checks.ok(active == window, f"{dialog!r} closed, {main!r} has the keyboard again (active: {hex(active)})")
    if active != window:
        # So that the rest can be seen.
        desktop.manager.activate(window)
        wait_for(f"{main!r} activated", lambda: desktop.active() == window, timeout=5)


def expect_dialog(desktop, checks, dialog, parent):
    """A dialog window, transient for `parent`, stacked above it."""
    forms = desktop.game.forms()
    child, owner = forms[dialog], forms[parent]
    props = desktop.properties(child)
    checks.ok(props["type"][:1] == ["_NET_WM_WINDOW_TYPE_DIALOG"],
              f"{dialog!r} is a dialog window (type {props['type']})")
    checks.ok(props["transient_for"] == owner,
              f"{dialog!r} is transient for {parent!r} "
              f"(for {hex(props['transient_for']) if props['transient_for'] else 'nothing'})")
    stacking = desktop.stacking()
    checks.ok(stacking.index(child) > stacking.index(owner), f"{dialog!r} is stacked above {parent!r}")


def expect_identity(desktop, checks, desktop_file):
    """What launchers and docks match: the class against the desktop file,
    the process id against the process."""
    entry = desktop_entry(desktop_file)
    wanted = entry.get("StartupWMClass") or os.path.basename(desktop_file)[:-len(".desktop")]
    windows = desktop.program_windows()
    classes = {tuple(desktop.properties(w)["class"]) for w in windows}
    checks.ok(len(classes) == 1 and list(classes)[0][1:] == (wanted,),
              f"WM_CLASS names the class {wanted!r} of the desktop file (got {sorted(classes)})")
    pids = {desktop.properties(w)["pid"] for w in windows}
    checks.ok(pids == {desktop.game.process.pid},
              f"_NET_WM_PID of every window is the program's {desktop.game.process.pid} (got {pids})")
    icon = desktop.session.run("xprop", "-id", hex(windows[0]), "-len", "8", "_NET_WM_ICON").stdout.decode()
    checks.ok("=" in icon, "the window carries its icon (_NET_WM_ICON)")


# The accessibility tree.

def expect_readable_dialog(session, game, checks, dialog, wanted, report=None):
    window = wait_window(session, game, dialog)
    save(report, f"atspi-{REPORT_NAMES[dialog]}.json", window)
    checks.ok(window["role"] in DIALOG_ROLES,
              f"a screen reader reads {dialog!r} as a dialog (role {window['role']!r})")
    spoken = " | ".join(texts(window))
    missing = [w for w in wanted if not any(w in t for t in texts(window))]
    checks.ok(not missing, f"a screen reader reads {wanted} in {dialog!r} (read: {spoken!r})")
    return window


# The task list of the session's panel (xfce4-panel's, Plasma's task
# manager), read as a screen reader reads it: a button for each window it
# lists, named after the window; Plasma's launchers are buttons too.

OTHER_NAME = "terminal"
TASK_BUTTONS = {"xfwm4": "toggle button", "plasma": "button"}


def tasklist(session):
    """The names of the task list's buttons; the task list is known by the
    other program's button in it."""
    role = TASK_BUTTONS[session.name]

    def find(node):
        children = node.get("children", [])
        if any(c["role"] == role and c["name"] == OTHER_NAME and "showing" in c["states"] for c in children):
            return [c["name"] for c in children if c["role"] == role and "showing" in c["states"]]
        for child in children:
            found = find(child)
            if found is not None:
                return found
        return None
    panel = session.panel if session.name == "xfwm4" else session.shell
    return find(read_tree(session, panel.pid))


def expect_tasklist(session, game, desktop, checks, main, step):
    """One button for the game, named after its visible main window (KWin
    shows runs of spaces as one; Plasma names the button after the program
    while a dialog of it is up), and none for its dialogs."""
    window = game.forms()[main]
    names = {desktop.properties(window)["class"][0]}
    buttons = None

    def game_buttons():
        return [b for b in (buttons or []) if b in names or b in CAPTIONS]

    def read_names():
        title = desktop.properties(window)["name"]
        names.update((title, " ".join(title.split())))
    for _ in range(10):
        read_names()
        buttons = tasklist(session)
        read_names()
        if len(game_buttons()) == 1 and game_buttons()[0] in names:
            break
        time.sleep(0.2)
    checks.ok(len(game_buttons()) == 1 and game_buttons()[0] in names,
              f"{step}: the panel's task list holds one button for the game, named after "
              f"{main!r} (buttons: {buttons})")


# Pictures and the frame.

def picture(desktop, report, name):
    """What the screen shows of the window `name`, frame included, saved
    as <name>.png in the report."""
    if report:
        desktop.manager.picture(desktop.game.forms()[name], os.path.join(report, f"{PICTURES[name]}.png"))
        if name == BOARD and desktop.session.screen_pictures:
            # The whole screen, with the shell's panels where there are some.
            desktop.session.screenshot(os.path.join(report, "screen.png"))


def expect_no_close(desktop, checks, name):
    """The window asks for a title bar without a close button; the window
    manager reports whether it offers to close it anyway."""
    window = desktop.game.forms()[name]
    if desktop.session.name in CLOSE_ANYWAY:
        print(f"# {desktop.session.name} offers to close {name!r} whatever it asks for "
              f"({desktop.manager.closeable(window)})")
        return
    checks.ok(not desktop.manager.closeable(window),
              f"{desktop.session.name} offers no close for {name!r}")


# The short game.

def splash_step(session, game, desktop, checks, args):
    game.wait_visible(SPLASH, timeout=20)
    splash_id = game.forms()[SPLASH]
    try:
        wait_for("the splash to be active", lambda: desktop.active() == splash_id, timeout=3)
    except AssertionError:
        pass
    active = desktop.active()
    checks.ok(active == splash_id, f"the window manager gives the splash the keyboard at start "
              f"(active: {hex(active)})")
    if active != splash_id:
        # So that the rest can be seen: as a click on its taskbar entry.
        desktop.manager.activate(splash_id)
        wait_for("the splash activated", lambda: desktop.active() == splash_id, timeout=5)
    expect_centred(game, checks, SPLASH)
    expect_no_close(desktop, checks, SPLASH)
    picture(desktop, args.report, SPLASH)
    expect_one_entry(desktop, checks, SPLASH, "splash")
    expect_identity(desktop, checks, args.desktop_file)

    splash = wait_window(session, game, SPLASH)
    save(args.report, "atspi-splash.json", splash)
    checks.ok(splash["role"] in MAIN_ROLES,
              f"a screen reader reads the splash as a main window (role {splash['role']!r})")
    wanted = ["Quarvel", "Programmé par", "Décembre 2006"]
    missing = [w for w in wanted if not any(w in t for t in texts(splash))]
    checks.ok(not missing, f"the splash's title and credits are readable {wanted} "
              f"(read: {' | '.join(texts(splash))!r})")

    # Quit asked from the splash: the confirmation belongs to the splash.
    game.key("alt+q")
    game.wait_visible(CONFIRM)
    expect_dialog(desktop, checks, CONFIRM, SPLASH)
    expect_one_entry(desktop, checks, SPLASH, "confirmation over the splash")
    game.key("alt+n")
    game.wait_hidden(CONFIRM)
    expect_keyboard_back(desktop, checks, SPLASH, CONFIRM)


def gauge_step(session, game, desktop, checks):
    """The quit confirmation asked from the splash, then "&Jouer" clicked
    behind it: the loading runs with the question open."""
    splash = game.forms()[SPLASH]
    game.key("alt+q")
    game.wait_visible(CONFIRM)
    game.click(SPLASH, PLAY_BUTTON)
    x, y, w, h = GAUGE_BOX
    checks.ok(wait_for("the loading gauge", lambda: game.colour_at(SPLASH, x + 2, y + h // 2) in (LIME, WHITE),
                       timeout=3, interval=0.01), "\"&Jouer\" behind the confirmation starts the loading gauge")
    found = desktop.entries()
    checks.ok(found == [splash], f"gauge: one taskbar and Alt+Tab entry, the splash "
              f"(listed: {[hex(w) for w in found]})")


def left_behind_step(session, game, desktop, checks):
    """The confirmation still open when the loading ended: it stays open
    behind the board, which has the keyboard, with no taskbar or Alt+Tab
    entry of its own (board_step counted them); the board's "&Quitter"
    brings it to the front with the keyboard, and its "&Non" gives the
    keyboard back to the board."""
    board = game.forms()[BOARD]
    confirmation = game.forms().get(CONFIRM)
    checks.ok(confirmation is not None and desktop.viewable(confirmation),
              "the confirmation open across the hand-over stays open")
    if confirmation is None:
        return
    stacking = desktop.stacking()
    checks.ok(confirmation in stacking and stacking.index(confirmation) < stacking.index(board),
              "it stays behind the board")
    active = desktop.active()
    checks.ok(active == board, f"the board has the keyboard (active: {hex(active)})")
    game.key("alt+q")
    try:
        wait_for("the confirmation in front", lambda: desktop.active() == confirmation
                 and _above(desktop, confirmation, board), timeout=3)
    except AssertionError:
        pass
    checks.ok(desktop.active() == confirmation and _above(desktop, confirmation, board),
              f"the board's \"&Quitter\" brings it over the board with the keyboard "
              f"(active: {hex(desktop.active())})")
    game.key("alt+n")
    game.wait_hidden(CONFIRM)
    expect_keyboard_back(desktop, checks, BOARD, CONFIRM)


def board_step(session, game, desktop, checks, report):
    game.wait_visible(BOARD, timeout=10)
    game.wait_hidden(SPLASH)
    expect_centred(game, checks, BOARD)
    expect_no_close(desktop, checks, BOARD)
    expect_one_entry(desktop, checks, BOARD, "board")
    window = wait_window(session, game, BOARD)
    save(report, "atspi-board.json", window)
    checks.ok(window["role"] in MAIN_ROLES,
              f"a screen reader reads the board as a main window (role {window['role']!r})")
    names = [n["name"] for n in nodes(window)]
    columns = [f"Colonne {c}. Vide." for c in range(1, 8)]
    checks.ok(all(c in names for c in columns), f"the seven columns are named {columns[0]!r} "
              f"to {columns[-1]!r}")
    panels = {n["name"]: n["description"] for n in nodes(window) if n["name"].startswith("Score du joueur")}
    checks.ok(sorted(panels) == ["Score du joueur jaune", "Score du joueur rouge"]
              and all(v.isdigit() for v in panels.values()),
              f"the two score panels are named and read their scores (read: {panels})")
    checks.ok(window["description"].startswith("Au tour de : rouge."),
              f"the board's description reads the turn first (read: {window['description'][:60]!r})")


def marquee_step(game, desktop, checks):
    """The caption's credit line turns left a character a half second, and
    the window manager shows it turning. KWin shows runs of spaces as one."""
    window = game.forms()[BOARD]
    first = game.screen.title(window)
    shown = desktop.manager.title(window)
    time.sleep(1.2)
    later = game.screen.title(window)
    turns = [k for k in range(1, 6) if later == first[k:] + first[:k]]
    checks.ok(len(first) >= 100 and turns, f"the board's title turned left by {turns[:1]} characters in "
              f"1.2 s: {first[:40]!r} then {later[:40]!r}")
    rotations = {" ".join((first[k:] + first[:k]).split()) for k in range(len(first))}
    shown_later = desktop.manager.title(window)
    checks.ok(" ".join(shown.split()) in rotations and shown_later != shown,
              f"{desktop.session.name} shows the turning title: {shown[:40]!r} then {shown_later[:40]!r}")


def board_reading(session, game):
    """The board's accessible description (turn, scores, columns) and the
    clock's text, which is read apart."""
    window = wait_window(session, game, BOARD)
    clock = next((t for t in texts(window) if t.startswith("Temps : ")), "")
    return window["description"], clock


def clock_seconds(clock):
    h, m, s = re.fullmatch(r"Temps : (\d\d):(\d\d):(\d\d)", clock).groups()
    return int(h) * 3600 + int(m) * 60 + int(s)


def next_click_plays(game, checks, discs, turn, what):
    """A click on column 4 of the board just brought back plays its disc:
    the discs and the turn after it."""
    time.sleep(CLICK_AFTER_SWITCH)
    after = play(game, "4", turn, discs)
    expect_board(game, checks, after, other_colour(turn), what)
    return after, other_colour(turn)


def other_client_step(session, game, desktop, checks, discs, turn):
    """A window of another program over the board; the game brought back by
    the window manager, and the next click plays."""
    board_id = game.forms()[BOARD]
    session.spawn(["xmessage", "-geometry", "1100x900+90+60", "-name", "terminal",
                           "Un autre programme, par-dessus le plateau."])
    other_id = wait_for("the other program's window", lambda: _window_of(session, "terminal"), timeout=10)
    desktop.manager.activate(other_id)
    checks.ok(came_back(desktop, other_id, board_id), "another program's window is raised over the board "
              "and active")
    desktop.other = other_id
    expect_one_entry(desktop, checks, BOARD, "board under another program")

    # As a pager or a taskbar asks for it.
    desktop.manager.activate(board_id)
    back = came_back(desktop, board_id, other_id)
    checks.ok(back, "activated through the window manager (as from a pager or a taskbar), "
              "the board comes over the other window and takes the keyboard")
    if back:
        discs, turn = next_click_plays(game, checks, discs, turn, "the next click on the board plays a disc")

    # Each of the four window managers of X11 binds Alt+Tab without its
    # desktop's settings daemon. A compositor takes its keys from its own
    # devices, never from XWayland's fake input.
    if not session.wayland:
        desktop.manager.activate(other_id)
        wait_for("the other program in front again", lambda: desktop.active() == other_id, timeout=5)
        game.key("alt+Tab")
        back = came_back(desktop, board_id, other_id)
        checks.ok(back, "Alt+Tab from the other window brings the board back over it")
        if back:
            discs, turn = next_click_plays(game, checks, discs, turn,
                                           "after Alt+Tab the next click on the board plays a disc")
    if desktop.active() != board_id:
        # So that the rest can be seen.
        desktop.manager.activate(board_id)
        wait_for("the board in front", lambda: desktop.active() == board_id, timeout=5)
    # The other program stays, below the game, as a terminal would.
    return discs, turn


def came_back(desktop, upper, lower):
    try:
        wait_for(f"{hex(upper)} in front", lambda: desktop.active() == upper and _above(desktop, upper, lower),
                 timeout=5)
        return True
    except AssertionError:
        return False


def _window_of(session, name):
    out = session.run("xdotool", "search", "--onlyvisible", "--classname", name, check=False)
    found = out.stdout.split()
    return int(found[0]) if found else None


def _above(desktop, upper, lower):
    stacking = desktop.stacking()
    return upper in stacking and (lower not in stacking or stacking.index(upper) > stacking.index(lower))


def other_colour(colour):
    return YELLOW if colour == RED else RED


def minimise_step(session, game, desktop, checks, discs, turn):
    """Minimised as a window manager's key or a pager asks for it
    (WM_CHANGE_STATE), then restored from the taskbar: nothing is lost and
    the clock runs on. A window manager that offers no minimising for the
    board (no _NET_WM_ACTION_MINIMIZE) refuses; then the board must simply
    stay as it was."""
    board_id = game.forms()[BOARD]
    read_from = time.monotonic()
    before = board_reading(session, game)
    read_to = time.monotonic()
    game.screen.minimise(board_id)
    try:
        wait_for("the board minimised", lambda: _minimised(desktop, board_id), timeout=3)
    except AssertionError:
        pass
    props = desktop.properties(board_id)
    if props["wm_state"] == "Iconic":
        checks.ok("_NET_WM_STATE_HIDDEN" in props["state"] and not desktop.viewable(board_id),
                  f"the board minimises (WM_STATE {props['wm_state']}, "
                  f"_NET_WM_STATE {sorted(props['state'])})")
        entries = desktop.entries()
        checks.ok(entries == [board_id], f"minimised, the board keeps its taskbar entry "
                  f"(listed: {[hex(w) for w in entries]})")
        time.sleep(2.2)
        # As a taskbar button restores it.
        desktop.manager.activate(board_id)
        wait_for("the board restored",
                 lambda: desktop.viewable(board_id) and desktop.active() == board_id, timeout=5)
    else:
        allowed = game.screen.allowed_actions(board_id)
        print(f"# {session.name} does not minimise the board")
        checks.ok("minimize" not in allowed and desktop.viewable(board_id),
                  f"a window manager that refuses to minimise the board offers no minimising for "
                  f"it and keeps it shown ({sorted(allowed)})")
        time.sleep(2.2)
    again_from = time.monotonic()
    after = board_reading(session, game)
    again_to = time.monotonic()
    checks.ok(after[0] == before[0], f"the board reads as before: turn, scores and discs ({after[0]!r})")
    # Each reading shows the clock at some moment while it was read, in
    # whole seconds.
    ran = clock_seconds(after[1]) - clock_seconds(before[1])
    least, most = again_from - read_to - 1, again_to - read_from + 1
    checks.ok(least <= ran <= most,
              f"the clock counted on meanwhile: {ran} s, between {least:.1f} and {most:.1f} s")
    expect_board(game, checks, discs, turn, "the board shows the same discs and turn")
    expect_one_entry(desktop, checks, BOARD, "board restored")


def _minimised(desktop, window):
    props = desktop.properties(window)
    return (props["wm_state"] == "Iconic" and "_NET_WM_STATE_HIDDEN" in props["state"]
            and not desktop.viewable(window))


def alert_step(session, game, desktop, checks, discs, turn, sound, report):
    discs = play(game, "111111", turn, discs)
    expect_board(game, checks, discs, turn, "column 1 filled")
    recorder = sound.record()
    click = recorder.mark()
    game.click(BOARD, button_centre(1))
    game.wait_visible(ALERT)
    expect_centred(game, checks, ALERT)
    picture(desktop, report, ALERT)
    expect_one_entry(desktop, checks, BOARD, "alert")
    expect_dialog(desktop, checks, ALERT, BOARD)
    expect_readable_dialog(session, game, checks, ALERT, DIALOG_TEXTS[ALERT], report)
    time.sleep(BELL_SECONDS)
    recorder.stop()
    heard = recorder.loudest(click)
    checks.ok(heard == 0, f"the full-column alert opens without a sound (maximum amplitude {heard})")
    game.key("Return")
    game.wait_hidden(ALERT)
    expect_keyboard_back(desktop, checks, BOARD, ALERT)
    expect_board(game, checks, discs, turn, f"{ALERT!r} closed, the board is as it was")
    return discs, turn


def bell_step(session, game, desktop, checks, sound):
    """The board's "&Contact" beeps before it opens the contact window:
    heard on the session's sound server, and only after the key."""
    recorder = sound.record()
    time.sleep(0.3)
    key = recorder.mark()
    game.key("alt+c")
    game.wait_visible(CONTACT)
    time.sleep(BELL_SECONDS)
    recorder.stop()
    quiet, bell = recorder.loudest(0, key), recorder.loudest(key)
    checks.ok(quiet == 0 and bell >= 0.05,
              f"the alert sound plays on the sound server: maximum amplitude {bell} after the key, "
              f"{quiet} before")


def winner_step(session, game, desktop, checks, turn, report):
    game.key("alt+r")             # the board's "&Rejouer": an empty board
    expect_board(game, checks, {}, turn, "\"&Rejouer\" empties the board")
    winner = turn
    play(game, "232323", turn)
    game.click(BOARD, button_centre(2))
    game.wait_visible(WINNER)
    expect_centred(game, checks, WINNER)
    picture(desktop, report, WINNER)
    expect_one_entry(desktop, checks, BOARD, "winner window")
    expect_dialog(desktop, checks, WINNER, BOARD)
    window = expect_readable_dialog(session, game, checks, WINNER, DIALOG_TEXTS[WINNER], report)
    spoken = " ".join(texts(window)).lower()
    word, other = COLOUR_WORDS[winner], COLOUR_WORDS[other_colour(winner)]
    checks.ok(word in spoken and other not in spoken and "gagnent" in spoken,
              f"a screen reader hears who won: {word} (read: {spoken!r})")
    if session.name == "xfwm4" and report:
        # The panel's task list, with the game's button.
        panels = session.run("xdotool", "search", "--onlyvisible", "--class", "xfce4-panel").stdout.split()
        panel = max((int(w) for w in panels), key=lambda w: game.screen.geometry(w)[2])
        game.screen.save(panel, os.path.join(report, "panel.png"))
    game.key("Return")
    game.wait_hidden(WINNER)
    expect_keyboard_back(desktop, checks, BOARD, WINNER)


def draw_and_contact_step(session, game, desktop, checks, sound, report):
    # After a win the board is empty; who moves first is shown by the turn
    # indicator, which the draw sequence does not depend on.
    turn = RED if game.colour_at(BOARD, *TURN_CENTRE) == RED else YELLOW
    last = len(board.DRAW_SEQUENCE) - 1
    discs = play(game, board.DRAW_SEQUENCE[:last], turn)
    expect_board(game, checks, discs, other_colour(turn), "41 discs without four in a line",
                 timeout=BURST_SECONDS)
    board.play(board.DRAW_SEQUENCE[last:], other_colour(turn), discs)
    game.click(BOARD, button_centre(int(board.DRAW_SEQUENCE[last])))
    game.wait_visible(DRAW)
    expect_centred(game, checks, DRAW)
    picture(desktop, report, DRAW)
    expect_dialog(desktop, checks, DRAW, BOARD)
    window = wait_window(session, game, DRAW)
    save(report, "atspi-draw.json", window)
    checks.ok(window["role"] in DIALOG_ROLES,
              f"a screen reader reads {DRAW!r} as a dialog (role {window['role']!r})")
    buttons = {n["name"] for n in nodes(window) if n["role"] == "push button"}
    sentence = [t for t in texts(window) if t not in buttons | {DRAW}]
    checks.ok(any("égalité" in t.lower() for t in sentence),
              f"a screen reader reads a sentence about the draw in {DRAW!r} beyond its title and buttons "
              f"(read: {sentence})")
    game.key("Return")
    game.wait_hidden(DRAW)
    expect_keyboard_back(desktop, checks, BOARD, DRAW)

    bell_step(session, game, desktop, checks, sound)
    expect_centred(game, checks, CONTACT)
    picture(desktop, report, CONTACT)
    expect_dialog(desktop, checks, CONTACT, BOARD)
    expect_readable_dialog(session, game, checks, CONTACT, DIALOG_TEXTS[CONTACT], report)
    game.key("alt+f")
    game.wait_hidden(CONTACT)
    expect_keyboard_back(desktop, checks, BOARD, CONTACT)


def quit_step(session, game, desktop, checks, report):
    game.key("alt+q")
    game.wait_visible(CONFIRM)
    expect_centred(game, checks, CONFIRM)
    picture(desktop, report, CONFIRM)
    expect_one_entry(desktop, checks, BOARD, "quit confirmation")
    expect_dialog(desktop, checks, CONFIRM, BOARD)
    expect_readable_dialog(session, game, checks, CONFIRM, DIALOG_TEXTS[CONFIRM], report)
    game.key("alt+o")
    checks.ok(game.exit_code() == 0, "\"&Oui\" ends the program with exit code 0")
    output = game.output()
    checks.ok(output == "", f"the program wrote nothing on its terminal (got {output!r})")


def run(args, checks):
    if args.window_manager in SHELLS:
        # The game installed, as a player's desktop knows it.
        session = open_session(args.window_manager, install=(args.executable, args.desktop_file))
    elif args.window_manager in COMPOSITORS:
        session = open_session(args.window_manager)
    else:
        session = open_session(args.window_manager, session_bus=True)
    try:
        session.start_accessibility_bus()
        sound = session.start_sound_server()
        game = Quarvel(session, args.executable)
        desktop = Desktop(session, game)
        with game.output_on_error():
            splash_step(session, game, desktop, checks, args)
            gauge_step(session, game, desktop, checks)
            board_step(session, game, desktop, checks, args.report)
            left_behind_step(session, game, desktop, checks)
            picture(desktop, args.report, BOARD)
            marquee_step(game, desktop, checks)
            discs = play(game, "4", RED)
            expect_board(game, checks, discs, YELLOW, "a click on column 4 drops a red disc")
            discs, turn = other_client_step(session, game, desktop, checks, discs, YELLOW)
            minimise_step(session, game, desktop, checks, discs, turn)
            discs, turn = alert_step(session, game, desktop, checks, discs, turn, sound, args.report)
            winner_step(session, game, desktop, checks, turn, args.report)
            draw_and_contact_step(session, game, desktop, checks, sound, args.report)
            quit_step(session, game, desktop, checks, args.report)
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--window-manager", choices=SESSIONS, required=True)
    parser.add_argument("--desktop-file", default=os.path.normpath(DESKTOP_FILE))
    parser.add_argument("--report", help="folder for the trees read and the pictures")
    args = parser.parse_args()
    args.executable = os.path.abspath(args.executable)
    report_folder(args.report)
    run_checked(BOUND_SECONDS, lambda checks: run(args, checks))


if __name__ == "__main__":
    main()
