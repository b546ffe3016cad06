"""Windows and input of a session: what the window manager publishes about
the windows (EWMH and ICCCM properties read with xprop, xwininfo and
wmctrl), their pixels (grabbed window by window: a grab of the root window
fails on XWayland), real keys and clicks through xdotool; on KWin's
Wayland sessions, what KWin itself reports (kwin.py).

Windows are X window ids (int).
"""

import re
import time

from kwin import FakeInput, KWin
from sessions import wait_for

# Kinds of window that taskbars and Alt+Tab list, by the EWMH rules.
NORMAL, DIALOG = "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG"


class Shot:
    """RGB pixels of a box of a window, addressed in that window's
    coordinates."""

    def __init__(self, x, y, width, height, data):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.data = data

    def pixel(self, x, y):
        if not (0 <= x - self.x < self.width and 0 <= y - self.y < self.height):
            raise IndexError(f"pixel {x},{y} outside the screenshot")
        i = ((y - self.y) * self.width + (x - self.x)) * 3
        return tuple(self.data[i:i + 3])


def _ids(text):
    return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", text)]


class Screen:
    """The session's windows, as the window manager publishes them, and real
    input to them."""

    def __init__(self, session):
        self.session = session

    def _out(self, *argv, check=True):
        return self.session.run(*argv, check=check).stdout.decode("utf-8", "replace")

    # What the window manager publishes.

    def managed(self):
        """(window, pid, title) of every managed window."""
        found = []
        for line in self._out("wmctrl", "-l", "-p").splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 4:
                found.append((int(parts[0], 16), int(parts[2]), parts[4] if len(parts) > 4 else ""))
        return found

    def _root_windows(self, name):
        return _ids(self._out("xprop", "-root", name).partition("#")[2])

    def client_list(self):
        return self._root_windows("_NET_CLIENT_LIST")

    def stacking(self):
        """Managed windows from the bottom to the top."""
        return self._root_windows("_NET_CLIENT_LIST_STACKING")

    def active(self):
        found = self._root_windows("_NET_ACTIVE_WINDOW")
        return found[0] if found else 0

    def geometry(self, window):
        """The client area: left, top on the screen, width, height."""
        fields = {}
        for line in self._out("xwininfo", "-id", hex(window)).splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def viewable(self, window):
        return "Map State: IsViewable" in self._out("xwininfo", "-id", hex(window), check=False)

    def frame_extents(self, window):
        """The frame's left, right, top and bottom widths."""
        out = self._out("xprop", "-id", hex(window), "_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def work_area(self):
        """The desktop's work area; the whole screen where the window
        manager publishes none, as the EWMH rules read it."""
        out = self._out("xprop", "-root", "_NET_WORKAREA")
        if "=" not in out:
            return 0, 0, self.session.width, self.session.height
        return tuple(int(v) for v in out.split("=", 1)[1].split(",")[:4])

    def allowed_actions(self, window):
        out = self._out("xprop", "-id", hex(window), "_NET_WM_ALLOWED_ACTIONS")
        return {a.strip().replace("_NET_WM_ACTION_", "").lower() for a in out.partition("=")[2].split(",")
                if a.strip()}

    def title(self, window, visible=False):
        """The window's title as the program set it (_NET_WM_NAME), or as the
        window manager shows it where it publishes that."""
        name = "_NET_WM_VISIBLE_NAME" if visible else "_NET_WM_NAME"
        text = self._out("xprop", "-notype", "-id", hex(window), name)
        if '"' not in text:
            return None if visible else ""
        text = text[text.index('"') + 1:text.rindex('"')]
        if "\\" in text:  # octal escapes of the UTF-8 bytes
            text = text.encode("latin-1").decode("unicode_escape").encode("latin-1").decode("utf-8")
        return text

    def properties(self, window):
        """The EWMH and ICCCM properties of a window, parsed; None when the
        window is gone."""
        out = self.session.run("xprop", "-id", hex(window), "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR",
                               "_NET_WM_STATE", "WM_CLASS", "_NET_WM_PID", "WM_STATE", "_NET_WM_NAME",
                               check=False)
        if out.returncode != 0:
            return None
        props = {}
        for line in out.stdout.decode("utf-8", "replace").splitlines():
            if "not found" in line or "no such atom" in line:
                continue
            if line.startswith("WM_STATE"):
                props["WM_STATE"] = ""
            elif line.startswith("\t\twindow state:"):
                props["WM_STATE"] = line.split(":", 1)[1].strip()
            elif not line.startswith(("\t", " ")):
                key = re.split(r"[(:]", line, 1)[0]
                value = line.split("=", 1)[1].strip() if "=" in line else line.split(":", 1)[1].strip()
                props[key] = value
        return {
            "type": [t.strip() for t in props["_NET_WM_WINDOW_TYPE"].split(",")]
            if "_NET_WM_WINDOW_TYPE" in props else [],
            "transient_for": int(props["WM_TRANSIENT_FOR"].rsplit("#", 1)[1], 16)
            if "WM_TRANSIENT_FOR" in props else None,
            "state": {s.strip() for s in props.get("_NET_WM_STATE", "").split(",") if s.strip()},
            "class": re.findall(r'"([^"]*)"', props.get("WM_CLASS", "")),
            "pid": int(props["_NET_WM_PID"]) if "_NET_WM_PID" in props else None,
            "wm_state": props.get("WM_STATE"),
            "name": props.get("_NET_WM_NAME", "").strip('"'),
        }

    @staticmethod
    def eligible(props):
        """Whether taskbars and Alt+Tab list the window, by the EWMH rules:
        a normal window (a window without a type is normal unless it is
        transient), not transient for another, not skipping the taskbar."""
        kind = props["type"][0] if props["type"] else (DIALOG if props["transient_for"] else NORMAL)
        return (kind == NORMAL and props["transient_for"] is None
                and "_NET_WM_STATE_SKIP_TASKBAR" not in props["state"])

    def frame(self, window):
        """The window manager's frame around a client: its top-level ancestor
        below the root; the client itself where nothing frames it on the
        X side (KWin on Wayland draws its frames itself)."""
        while True:
            out = self._out("xwininfo", "-children", "-id", hex(window))
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
            if parent == root:
                return window
            window = parent

    # Pixels, window by window, without the bell that import rings when
    # it is done: a window manager may play it on the sound server.

    def grab(self, window, x, y, width, height):
        """The RGB pixels of a box of a window, in its own coordinates."""
        data = self.session.run("import", "-silent", "-window", hex(window), "-crop", f"{width}x{height}+{x}+{y}",
                                "-depth", "8", "rgb:-").stdout
        if len(data) != width * height * 3:
            raise AssertionError(f"screenshot of {len(data)} bytes for {width}x{height}")
        return Shot(x, y, width, height, data)

    def save(self, window, path):
        """A picture of the window with its frame where the frame is an X
        window."""
        self.session.run("import", "-silent", "-window", hex(self.frame(window)), path)

    # Real input.

    def key(self, *keys):
        self.session.run("xdotool", "key", *keys)

    def click_all(self, points):
        """Left clicks at each screen point in turn, sent in one go. The
        server takes fake input in order, so each click lands where its
        move put the pointer."""
        steps = []
        for x, y in points:
            steps += ["mousemove", str(x), str(y), "click", "1"]
        self.session.run("xdotool", *steps)

    def activate(self, window):
        """As a pager or a taskbar asks for it (_NET_ACTIVE_WINDOW)."""
        self.session.run("xdotool", "windowactivate", hex(window))

    def minimise(self, window):
        self.session.run("xdotool", "windowminimize", hex(window))

    def request_close(self, window):
        self.session.run("wmctrl", "-i", "-c", hex(window))


class Watch:
    """Everything that happens to one X window, as the X server tells a
    client that listens on it (xev): each map, unmap, move, change of a
    property and its end. Nothing is missed, however brief, from the moment
    the watch is made."""

    MARK = "_QUARVEL_E2E_WATCH"

    def __init__(self, session, window):
        self.session = session
        self.window = window
        self.log = session.path(f"watch-{window:x}-{time.monotonic_ns()}.txt")
        with open(self.log, "wb") as out:
            self.process = session.spawn(["xev", "-id", hex(window), "-event", "structure", "-event", "property"],
                                         stdout=out)

        # It listens once it reports a property set after it started.
        def heard():
            session.run("xprop", "-id", hex(window), "-f", self.MARK, "8s", "-set", self.MARK, "1")
            return self.MARK in self._text()
        wait_for("xev to listen", heard, timeout=10, interval=0.1)

    def _text(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def events(self):
        """The kinds of event seen so far, in order: "MapNotify"..."""
        return re.findall(r"^(\w+) event,", self._text(), re.M)

    def properties(self):
        """The names of the window's properties set so far, in order, but
        for the watch's own mark; not those deleted, as a window that ends
        loses some. A program sets some of them whenever it shows the
        window, also where no window manager maps it any more."""
        names = re.findall(r"^PropertyNotify event,.*\n\s*atom 0x[0-9a-f]+ \((\w+)\), .*state PropertyNewValue",
                           self._text(), re.M)
        return [n for n in names if n != self.MARK]

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=5)


class NativeScreen:
    """The windows of native Wayland programs and real input to them, with
    the questions the game driver asks a Screen (windows.py): the windows
    as KWin reports them, their pixels from pictures of KWin's screen, keys
    and clicks through KWin's fake input."""

    def __init__(self, session):
        self.session = session
        self.kwin = KWin(session)
        self.input = FakeInput(session)
        session.on_close(self.input.close)

    def managed(self):
        """(window, pid, title) of every window shown, minimised ones aside."""
        return [(w["id"], w["pid"], w["caption"]) for w in self.kwin.windows() if not w["minimized"]]

    def _boxes(self, window):
        """The window's frame and client area, in whole pixels: KWin 6
        places a Wayland window at a fraction of a pixel, as when it
        centres one of an odd width."""
        reading = self.kwin.reading(window)
        return [tuple(round(v) for v in reading[k]) for k in ("frame", "client")]

    def geometry(self, window):
        return self._boxes(window)[1]

    def frame_extents(self, window):
        """The frame's left, right, top and bottom widths."""
        (x, y, width, height), (cx, cy, cw, ch) = self._boxes(window)
        return cx - x, x + width - cx - cw, cy - y, y + height - cy - ch

    def grab(self, window, x, y, width, height):
        from PIL import Image
        left, top = self.geometry(window)[:2]
        path = self.session.path("screen.png")
        self.session.screenshot(path)
        box = Image.open(path).convert("RGB").crop((left + x, top + y, left + x + width, top + y + height))
        return Shot(x, y, width, height, box.tobytes())

    def click_all(self, points):
        for x, y in points:
            self.input.click(x, y)

    def key(self, *keys):
        self.input.key(*keys)


class WindowManager:
    """The same questions put to whatever manages the windows: KWin on
    Wayland answers through its scripting API, the others through what
    they publish on the X side (on mutter's Wayland session, XWayland's
    properties are the ones it publishes)."""

    def __init__(self, session):
        self.session = session
        self.screen = Screen(session)
        self.kwin = KWin(session) if session.kwin else None

    def outer(self, window):
        """The window with its frame, and the work area it is placed in."""
        if self.kwin:
            found = self.kwin.reading(window)
            return tuple(found["frame"]), tuple(found["area"])
        left, top, width, height = self.screen.geometry(window)
        f_left, f_right, f_top, f_bottom = self.screen.frame_extents(window)
        return ((left - f_left, top - f_top, width + f_left + f_right, height + f_top + f_bottom),
                self.screen.work_area())

    def stacking(self):
        """Windows from the bottom to the top."""
        if self.kwin:
            found = sorted((w for w in self.kwin.windows() if w["window"]), key=lambda w: w["stacking"])
            return [w["window"] for w in found]
        return self.screen.stacking()

    def active(self):
        if self.kwin:
            return next((w["window"] for w in self.kwin.windows() if w["active"]), 0)
        return self.screen.active()

    def closeable(self, window):
        if self.kwin:
            return self.kwin.reading(window)["closeable"]
        return "close" in self.screen.allowed_actions(window)

    def title(self, window):
        """The title as the window manager shows it."""
        if self.kwin:
            return self.kwin.reading(window)["caption"]
        return self.screen.title(window, visible=True) or self.screen.title(window)

    def listed(self, windows):
        """Those of `windows` that taskbars and Alt+Tab list."""
        if self.kwin:
            return [w["window"] for w in self.kwin.windows() if w["window"] in windows and w["normal"]
                    and not w["transientFor"] and not w["skipTaskbar"] and not w["skipSwitcher"]]
        found = []
        for window in windows:
            props = self.screen.properties(window)
            if props is not None and self.screen.eligible(props):
                found.append(window)
        return found

    def activate(self, window):
        """As a taskbar's button or a pager brings a window to the front."""
        if not self.kwin:
            self.screen.activate(window)
            return
        self.kwin.run("var w = managed().filter(function (c) { return xid(c) == %d; })[0];\n"
                      "if (w) { w.minimized = false; activate(w); }" % window)

    def picture(self, window, path):
        """A picture of the window in its frame, as the screen shows it."""
        if not self.kwin:
            self.screen.save(window, path)
            return
        from PIL import Image
        self.session.screenshot(path)
        x, y, width, height = (round(v) for v in self.kwin.reading(window)["frame"])
        Image.open(path).crop((x, y, x + width, y + height)).save(path)
