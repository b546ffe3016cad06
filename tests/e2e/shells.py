"""The desktops' shells as the end-to-end tests ask them what a player sees
of the game: GNOME Shell (its applications, the Overview, the dash and the
app grid) and Plasma's task manager.

GNOME Shell answers in its unsafe mode: org.gnome.Shell.Eval runs
JavaScript in the Shell and returns its value as JSON, and
org.gnome.Shell.Screenshot pictures the screen.
"""

import json
import time

from sessions import poll, wait_for

# What the Shell knows of each window of a process: the application it
# matched the window to (an id of a desktop file, or "window:N" for a
# window it matched to none), its name and icon, the file the icon theme
# finds for that icon, and whether it would minimise the window.
_APPLICATIONS = """(() => {
    const tracker = imports.gi.Shell.WindowTracker.get_default();
    const theme = new imports.gi.St.IconTheme();
    return global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() === %d).map(w => {
        const app = tracker.get_window_app(w);
        const icon = app.get_icon();
        const found = theme.lookup_by_gicon(icon, 48, 0);
        return {title: w.get_title(), wayland: w.get_client_type() === 0, app: app.get_id(),
                name: app.get_name(), icon: icon.to_string(), iconFile: found ? found.get_filename() : null,
                minimize: w.can_minimize()};
    });
})()"""

# A virtual keyboard of the Shell's own seat, whose keys a native Wayland
# window hears as a device's. The seat loses the first keys of a device
# just made, so it is made with the session.
_KEYBOARD = """(() => {
    const Clutter = imports.gi.Clutter;
    const seat = global.stage.context.get_backend().get_default_seat();
    globalThis.quarvelKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
})()"""

# Keys pressed and released on that keyboard.
_KEYS = """(() => {
    const Clutter = imports.gi.Clutter;
    const keys = %s.map(name => Clutter[`KEY_${name}`]);
    const now = () => imports.gi.GLib.get_monotonic_time();
    for (const key of keys)
        globalThis.quarvelKeyboard.notify_keyval(now(), key, Clutter.KeyState.PRESSED);
    for (const key of keys.reverse())
        globalThis.quarvelKeyboard.notify_keyval(now(), key, Clutter.KeyState.RELEASED);
})()"""


class GnomeShell:
    """GNOME Shell of a session, over the session's bus."""

    def __init__(self, session):
        self.session = session

    def _call(self, name, path, method, args, reply):
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib
        bus = Gio.DBusConnection.new_for_address_sync(
            self.session.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        try:
            interface, _, member = method.rpartition(".")
            return bus.call_sync(name, path, interface, member, GLib.Variant(*args), GLib.VariantType(reply),
                                 Gio.DBusCallFlags.NONE, 20000, None).unpack()
        finally:
            bus.close_sync(None)

    def eval(self, code):
        """The value of the JavaScript expression `code` in the Shell (awaited
        when it is a promise), through JSON."""
        ok, value = self._call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Eval", ("(s)", (code,)),
                               "(bs)")
        if not ok:
            raise AssertionError(f"GNOME Shell could not run {code[:80]!r}: {value}")
        return json.loads(value) if value else None

    def answers(self):
        """Whether the Shell is on the bus and runs what it is given."""
        from gi.repository import GLib
        try:
            return self.eval("1") == 1
        except GLib.Error:
            return False

    def environment(self):
        """DISPLAY, XAUTHORITY and WAYLAND_DISPLAY as the Shell gives them to
        the programs it starts."""
        return self.eval("['DISPLAY', 'XAUTHORITY', 'WAYLAND_DISPLAY'].map(n => imports.gi.GLib.getenv(n) ?? '')")

    def settle(self, timeout=20):
        """The desktop as a player finds it once the session has started:
        the Shell opens on the Overview, which is left, and its greetings
        (as root: "Logged in as a privileged user") are dismissed."""
        wait_for("GNOME Shell to start", lambda: self.eval("!Main.layoutManager._startingUp"), timeout)
        self.eval("Main.messageTray.getSources().forEach(s => s.destroy())")
        self.eval(_KEYBOARD)
        self.leave_overview(timeout)

    def _overview(self, show, timeout):
        wait_for("the Overview", lambda: self.eval(
            f"Main.overview.{show}(); Main.overview.visible === {str(show != 'hide').lower()}"
            " && !Main.overview.animationInProgress"), timeout, interval=0.2)

    def leave_overview(self, timeout=10):
        self._overview("hide", timeout)

    def overview(self, timeout=10):
        """Shows the Overview: the windows, the workspaces and the dash,
        once the dash holds every running application."""
        self._overview("show", timeout)
        wait_for("the dash", lambda: self.eval(
            "(() => { const shown = Main.overview.dash._box.get_children().map(a => a.child?._delegate?.app);"
            " return imports.gi.Shell.AppSystem.get_default().get_running().every(app => shown.includes(app)); })()"),
            timeout, interval=0.2)

    def app_grid(self, timeout=10):
        """Shows the Overview's grid of applications, once it has slid in.
        From the Overview already shown the Shell goes there as its dash's
        button of applications asks, not by being shown again."""
        self.eval("Main.overview.visible ? (Main.overview.dash.showAppsButton.checked = true)"
                  " : Main.overview.showApps(), true")
        wait_for("the grid of applications", lambda: self.eval(
            "Main.overview._overview.controls._stateAdjustment.value === 2"), timeout, interval=0.1)

    def applications(self, pid):
        """What the Shell knows of each window of process `pid` (see
        _APPLICATIONS)."""
        return self.eval(_APPLICATIONS % pid)

    def focused(self):
        """The title and process id of the window that has the keyboard."""
        return self.eval("(w => w ? [w.get_title(), w.get_pid()] : [null, 0])(global.display.focus_window)")

    def key(self, *keys):
        """Presses and releases keys by their names (j, Return) as one
        chord, as a keyboard of the Shell's seat."""
        self.eval(_KEYS % json.dumps(list(keys)))

    def screenshot(self, path):
        """The whole screen as the Shell shows it, saved as a PNG file."""
        ok, written = self._call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                                 "org.gnome.Shell.Screenshot.Screenshot", ("(bbs)", (False, False, path)), "(bs)")
        if not ok:
            raise AssertionError(f"GNOME Shell took no screenshot: {written}")

    def dash_box(self):
        """The dash's place on the screen: left, top, width, height."""
        return self.eval("(() => { const d = Main.overview.dash; const [x, y] = d.get_transformed_position();"
                         " return [x, y, d.width, d.height].map(Math.round); })()")


class PlasmaTasks:
    """Plasma's task manager as a player sees it: the button it shows for a
    window (KWin reports where, as the task manager tells it for the
    minimising animation), the picture of the button, and the tooltip the
    button shows once the pointer rests on it, as a screen reader reads it:
    `shell_nodes` gives every node of the shell's accessibility tree."""

    def __init__(self, session, shell_nodes):
        from kwin import KWin
        self.session = session
        self.kwin = KWin(session)
        self.shell_nodes = shell_nodes

    def button(self, window):
        """The button of the X window `window` on the screen: left, top,
        width, height; None while it has none."""
        reading = self.kwin.by_window(window)
        box = reading and reading["taskButton"]
        return tuple(box) if box and box[2] and box[3] else None

    def point_at(self, box):
        """Moves the pointer onto the middle of `box`, from off it, as a
        player's mouse comes to rest there: KWin takes the pointer of the X
        server it runs in."""
        x, y, width, height = box
        for point in ((x + width // 2, y - 50), (x + width // 2, y + height // 2)):
            self.session.run("xdotool", "mousemove", *map(str, point), env={"DISPLAY": self.session.host})
            time.sleep(0.1)

    def tooltip_heading(self, box, timeout=10):
        """The heading of the tooltip shown for the button at `box`."""
        def heading():
            found = [n["name"] for n in self.shell_nodes() if n["role"] == "heading" and "showing" in n["states"]]
            return found[0] if found else None
        self.point_at(box)
        return poll(heading, timeout, interval=0.5)


def icon_difference(picture, box, icon_files):
    """How far the picture of `box` is from showing one of `icon_files`
    (the sizes of one icon): the least mean difference of a colour channel,
    0 to 255, between the box and the icon drawn on the box's own
    background, at any size that fits and any place in the box. Returns
    the difference, the size and the file."""
    import numpy
    from PIL import Image
    x, y, width, height = box
    area = numpy.asarray(picture.convert("RGB").crop((x, y, x + width, y + height)), dtype=float)
    background = numpy.median(numpy.concatenate([area[0], area[-1], area[:, 0], area[:, -1]]), axis=0)
    best = (255.0, None, None)
    for path in icon_files:
        icon = Image.open(path).convert("RGBA")
        for size in range(12, min(width, height) + 1):
            drawn = numpy.asarray(icon.resize((size, size), Image.LANCZOS), dtype=float)
            alpha = drawn[:, :, 3:] / 255
            drawn = drawn[:, :, :3] * alpha + background * (1 - alpha)
            for top in range(height - size + 1):
                for left in range(width - size + 1):
                    difference = numpy.abs(area[top:top + size, left:left + size] - drawn).mean()
                    if difference < best[0]:
                        best = (difference, size, path)
    return best
