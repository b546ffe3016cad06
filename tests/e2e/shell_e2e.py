#!/usr/bin/python3
"""End-to-end test of what a desktop's shell shows of the game, which it
knows by matching the game's windows to the game's desktop file: GNOME
Shell 48 (the application of each window, its name and icon, the Overview,
the dash and the app grid) or Plasma 6 (the task manager's button: its
icon, and its tooltip's heading).

    shell_e2e.py EXECUTABLE --shell gnome-shell|plasma --desktop-file FILE
                 [--report DIR]

First the game is installed as its package installs it (the desktop file,
the icons and the program on the PATH) before the shell starts; the shell
must then know the splash and the board as the game: on GNOME on XWayland
and on Wayland itself. Then, as every check's control, a session without
the desktop file, where the same checks must fail: a check that cannot
fail proves nothing. Skipped on Debian 12, whose shells are older. With
--report it saves pictures of the shell into DIR, the control's too.
"""

import argparse
import glob
import os

from accessible_tree import nodes, read_tree
from game import Quarvel, report_folder, run_checked, show_board
from layout import BOARD, CONFIRM, RED, SPLASH, TURN_CENTRE, form_of
from sessions import desktop_entry, open_session, poll, wait_for
from shells import PlasmaTasks, icon_difference

# Well within the runner's time-out, so the sessions are always closed.
BOUND_SECONDS = 240

# The most a picture of the task manager's button may differ from the
# game's icon drawn there, in mean levels of a colour channel (0 to 255):
# the game's own drawing differs by about 8, another icon by 50 and more.
ICON_DIFFERENCE = 20

WITHOUT = "without the desktop file"


class Expected:
    """What the shell must show of the game: its desktop file's id, name
    and icon, and the icon's files as they are installed."""

    def __init__(self, desktop_file):
        entry = desktop_entry(desktop_file)
        self.file = desktop_file
        self.id = os.path.basename(desktop_file)
        self.name, self.icon = entry["Name"], entry["Icon"]
        self.icons = os.path.join(os.path.dirname(desktop_file), "icons", "hicolor")
        self.icon_files = sorted(glob.glob(os.path.join(self.icons, "*", "apps", f"{self.icon}.png")))


def picture(session, report, name):
    if report:
        session.screenshot(os.path.join(report, f"{name}.png"))


# GNOME Shell.

def gnome_knows(session, expected, pid, name, where):
    """Whether the Shell matches the window `name` of process `pid` to the
    game's application, with its name and icon, and what it said."""
    found = wait_for(f"{name!r} known to GNOME Shell", lambda: [
        a for a in session.shell.applications(pid) if form_of(a["title"]) == name], timeout=10)[0]
    installed = session.path(".local/share/icons/")
    knows = (found["app"] == expected.id and found["name"] == expected.name and found["icon"] == expected.icon
             and (found["iconFile"] or "").startswith(installed))
    said = (f"{where}, GNOME Shell knows {name!r} as the application {expected.id!r}, named "
            f"{expected.name!r}, with the game's icon {expected.icon!r} (the Shell: {found['app']!r}, "
            f"{found['name']!r}, icon {found['icon']!r} from {found['iconFile']})")
    return knows, said


def gnome_on_xwayland(session, executable, expected, checks, report, control):
    game = Quarvel(session, executable)
    with game.output_on_error():
        game.wait_visible(SPLASH, timeout=20)
        expect_gnome(session, expected, checks, game.process.pid, SPLASH, "on XWayland", control)
        session.shell.overview()
        picture(session, report, "overview-without-desktop-file" if control else "overview")
        if report and not control:
            session.shell.app_grid()
            picture(session, report, "app-grid")
            dash(session, report)
        session.shell.leave_overview()
        game.key("alt+j")
        game.wait_visible(BOARD, timeout=10)
        expect_gnome(session, expected, checks, game.process.pid, BOARD, "on XWayland", control)
        if report:
            board_picture(session, game, os.path.join(report, "board-without-desktop-file.png" if control
                                                      else "board.png"))
        game.key("alt+q")
        game.wait_visible(CONFIRM)
        game.key("alt+o")
        checks.ok(game.exit_code() == 0, "\"&Oui\" ends the program with exit code 0")


def board_picture(session, game, path):
    """The screen with the board as the Shell shows it: once the board has
    painted its first board and the Shell has ended the animation that
    brings a new window in, which first shows a window as a blank
    rectangle, its turn indicator's pixel on the screen is red."""
    from PIL import Image
    show_board(game, {}, RED, timeout=5)
    x, y = game.point(BOARD, *TURN_CENTRE)

    def shown():
        session.screenshot(path)
        return Image.open(path).convert("RGB").getpixel((x, y)) == RED
    wait_for("the board on the Shell's screen", shown, timeout=5, interval=0.1)


def dash(session, report):
    """The Overview's dash alone, cut from a picture of the screen."""
    from PIL import Image
    session.shell.overview()
    path = os.path.join(report, "dash.png")
    session.screenshot(path)
    x, y, width, height = session.shell.dash_box()
    Image.open(path).crop((x, y, x + width, y + height)).save(path)


def gnome_on_wayland(session, executable, expected, checks, control):
    """The program on Wayland itself, its keys from a keyboard of the
    Shell's seat: the mnemonic letters alone, as the focused button of each
    window takes them."""
    game = session.spawn([executable], env={"QT_QPA_PLATFORM": "wayland"})
    for name, key in ((SPLASH, "j"), (BOARD, "q"), (CONFIRM, "o")):
        if name != CONFIRM:
            expect_gnome(session, expected, checks, game.pid, name, "on Wayland itself", control)
        wait_for(f"{name!r} to have the keyboard", lambda: has_keyboard(session, game.pid, name), timeout=10)
        session.shell.key(key)
    ended = poll(lambda: game.poll() is not None, 5)
    checks.ok(ended and game.returncode == 0,
              f"on Wayland itself \"&Oui\" ends the program with exit code 0 (got {game.returncode})")


def has_keyboard(session, pid, name):
    title, owner = session.shell.focused()
    return owner == pid and title is not None and form_of(title) == name


def expect_gnome(session, expected, checks, pid, name, where, control):
    knows, said = gnome_knows(session, expected, pid, name, where)
    controlled(checks, knows, said, control)


def controlled(checks, knows, said, control):
    """The check that the shell knows the game; in the control, the same
    check seen to fail."""
    if control:
        checks.ok(not knows, f"{WITHOUT} the check is seen to fail: «{said}»")
    else:
        checks.ok(knows, said)


def gnome(executable, expected, checks, report, control):
    install = None if control else (executable, expected.file)
    session = open_session("gnome-shell", install=install)
    try:
        gnome_on_xwayland(session, executable, expected, checks, report, control)
        gnome_on_wayland(session, executable, expected, checks, control)
    finally:
        session.close()


# Plasma.

def plasma_shows(session, tasks, expected, checks, window, form, report, control):
    """Checks the task manager's button for the window of `form`: its
    tooltip is headed with the game's name, and it draws the game's icon.
    Without the desktop file the board's button draws the board's own icon
    (_NET_WM_ICON), which is the game's too, so only the splash's, whose
    own icon is another, has a control that can fail for the icon."""
    from PIL import Image
    box = wait_for("the task manager's button", lambda: tasks.button(window), timeout=10)
    # The pointer elsewhere: a button under it is drawn lighter.
    tasks.point_at((0, 0, 1, 1))
    path = session.path("tasks.png")
    session.screenshot(path)
    difference, size, drawn = icon_difference(Image.open(path), box, expected.icon_files)
    heading = tasks.tooltip_heading(box)
    picture(session, report, f"panel-{'splash' if form == SPLASH else 'board'}"
            + ("-without-desktop-file" if control else ""))
    controlled(checks, heading == expected.name, f"Plasma's task manager names the task of {form!r} "
               f"{expected.name!r} (its tooltip reads {heading!r})", control)
    icon = (f"Plasma's task manager draws the game's icon for {form!r} (the button at {box} differs by "
            f"{difference:.1f} from {os.path.relpath(drawn, expected.icons)} drawn {size} px wide)")
    if control and form != SPLASH:
        print(f"# {WITHOUT}, {icon}")
    else:
        controlled(checks, difference <= ICON_DIFFERENCE, icon, control)


def plasma(executable, expected, checks, report, control):
    install = None if control else (executable, expected.file)
    session = open_session("plasma", install=install)
    try:
        tasks = PlasmaTasks(session, lambda: nodes(read_tree(session, session.shell.pid)))
        game = Quarvel(session, executable)
        with game.output_on_error():
            for form, key in ((SPLASH, "alt+j"), (BOARD, "alt+q")):
                window = game.wait_visible(form, timeout=20)
                plasma_shows(session, tasks, expected, checks, window, form, report, control)
                game.key(key)
            game.wait_visible(CONFIRM)
            game.key("alt+o")
            checks.ok(game.exit_code() == 0, "\"&Oui\" ends the program with exit code 0")
    finally:
        session.close()


def run(args, checks):
    expected = Expected(args.desktop_file)
    body = gnome if args.shell == "gnome-shell" else plasma
    body(args.executable, expected, checks, args.report, control=False)
    body(args.executable, expected, checks, args.report, control=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--shell", choices=("gnome-shell", "plasma"), required=True)
    parser.add_argument("--desktop-file", required=True)
    parser.add_argument("--report", help="folder for the pictures")
    args = parser.parse_args()
    args.executable = os.path.abspath(args.executable)
    args.desktop_file = os.path.abspath(args.desktop_file)
    report_folder(args.report)
    run_checked(BOUND_SECONDS, lambda checks: run(args, checks))


if __name__ == "__main__":
    main()
