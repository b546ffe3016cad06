"""KWin on Wayland as the end-to-end tests read and drive it: what it
reports of its windows through its scripting API, KWin 5 and KWin 6 alike,
and real input for native Wayland windows through its fake input.

A native Wayland window is known by KWin's internal id (a string), an
XWayland window by its X window id as well.
"""

import json
import os
import re
import socket
import struct
import time

from sessions import wait_for


class KWin:
    """What KWin reports of its windows, read by a script loaded through its
    scripting API over D-Bus; the script's print() lines come on KWin's
    output, marked with a token of their own."""

    # Put before every script, after `xids`, the X windows that KWin
    # manages: KWin 6 lists its windows with windowList(), names the active
    # one activeWindow and tells no X window's id, but finds a window by
    # it; KWin 5 had clientList(), activeClient and windowId (and KWin 5.27
    # ended after a script that called its getClient()).
    PRELUDE = """
function managed() { return workspace.windowList ? workspace.windowList() : workspace.clientList(); }
function activate(w) { if ("activeWindow" in workspace) workspace.activeWindow = w; else workspace.activeClient = w; }
function xid(w) {
    if ("windowId" in w) return w.windowId;
    for (var i = 0; i < xids.length; i++) {
        var c = workspace.getClient(xids[i]);
        if (c && String(c.internalId) == String(w.internalId)) return xids[i];
    }
    return 0;
}
"""

    SCRIPT = """
function rect(r) { return [r.x, r.y, r.width, r.height]; }
var windows = managed();
for (var i = 0; i < windows.length; i++) {
    var w = windows[i];
    var x = xid(w);
    print(JSON.stringify({
        id: String(w.internalId), window: x, pid: w.pid, caption: w.caption,
        resourceClass: String(w.resourceClass), frame: rect(w.frameGeometry), client: rect(w.bufferGeometry),
        area: rect(workspace.clientArea(KWin.PlacementArea, w)),
        active: w.active, stacking: w.stackingOrder, closeable: w.closeable, minimizable: w.minimizable,
        maximizable: w.maximizable, minimized: w.minimized, normal: w.normalWindow, dialog: w.dialog,
        dock: w.dock, transientFor: w.transientFor ? String(w.transientFor.internalId) : null,
        skipTaskbar: w.skipTaskbar, skipSwitcher: w.skipSwitcher, wayland: !x,
        desktopFileName: String(w.desktopFileName || ""), taskButton: rect(w.iconGeometry)}));
}
"""

    def __init__(self, session):
        self.session = session

    def _call(self, path, method, *args):
        return self.session.run("dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", path,
                                method, *args, check=False)

    def run(self, code):
        """Runs JavaScript in KWin; returns what it printed, line by line.
        The script is loaded, run and unloaded once it has printed its last
        line: KWin runs it on its own time."""
        # A name of its own in the session, whatever reads KWin.
        name = f"quarvel-e2e-{time.monotonic_ns()}"
        script = self.session.path(f"{name}.js")
        with open(script, "w") as f:
            xids = f"var xids = {json.dumps(self._x_windows())};\n"
            f.write((xids + self.PRELUDE + code).replace("print(", f'print("{name}", ')
                    + f'\nprint("{name}", "end");\n')
        loaded = self._call("/Scripting", "org.kde.kwin.Scripting.loadScript", f"string:{script}",
                            f"string:{name}")
        if loaded.returncode != 0:
            os.remove(script)
            raise AssertionError(f"KWin did not load its script: {loaded.stderr.decode()}")
        number = loaded.stdout.decode().split()[-1]
        try:
            # KWin 5.27 puts the script at /N; earlier ones at /Scripting/ScriptN.
            if not any(self._call(path, "org.kde.kwin.Script.run").returncode == 0
                       for path in (f"/{number}", f"/Scripting/Script{number}")):
                raise AssertionError(f"KWin did not run its script: {loaded.stderr.decode()}")
            return wait_for("KWin's script", lambda: self._lines(f"js: {name} "), timeout=10)[0]
        finally:
            self._call("/Scripting", "org.kde.kwin.Scripting.unloadScript", f"string:{name}")
            os.remove(script)

    def _x_windows(self):
        """The X windows KWin manages on XWayland, as it lists them there."""
        out = self.session.run("xprop", "-root", "_NET_CLIENT_LIST", check=False).stdout.decode()
        return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", out.partition("#")[2])]

    def _lines(self, prefix):
        lines = [line[len(prefix):] for line in self.session.compositor_output().splitlines()
                 if line.startswith(prefix)]
        return (lines[:-1],) if lines and lines[-1] == "end" else None

    def windows(self):
        """Every window KWin manages, as a dict (see SCRIPT). XWayland writes
        on KWin's output too and might cut into a line: such a reading is
        taken again."""
        for attempt in range(3):
            lines = self.run(self.SCRIPT)
            try:
                return [json.loads(line) for line in lines]
            except json.JSONDecodeError as error:
                if attempt == 2:
                    raise AssertionError(f"KWin's reading cut: {lines}") from error
        return []

    def by_window(self, window):
        """The reading of the window `window`: an X window's id, or KWin's
        id of a native Wayland window."""
        return next((w for w in self.windows() if window in (w["window"], w["id"])), None)

    def reading(self, window):
        """The reading of `window`, which KWin must manage."""
        found = self.by_window(window)
        if found is None:
            raise ValueError(f"KWin does not manage the window {window}")
        return found


class FakeInput:
    """Real pointer and keyboard input through KWin, for native Wayland
    windows: KWin's fake input protocol (org_kde_kwin_fake_input), which
    KWin feeds through its own input handling as it does a device's."""

    BUTTON_LEFT = 0x110
    # Linux key codes.
    KEYS = {"alt": 56, "Return": 28, **{c: code for c, code in zip(
        "qwertyuiop", range(16, 26))}, **{c: code for c, code in zip("asdfghjkl", range(30, 39))},
        **{c: code for c, code in zip("zxcvbnm", range(44, 51))}}

    def __init__(self, session):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(os.path.join(session.env["XDG_RUNTIME_DIR"], session.env["WAYLAND_DISPLAY"]))
        self.socket.settimeout(10)
        self.buffer = b""
        self.next_id = 2
        registry = self._new()
        self._send(1, 1, struct.pack("<I", registry))       # wl_display.get_registry
        globals_ = {}

        def on_global(obj, opcode, body):
            if obj == registry and opcode == 0:
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                globals_[interface] = (name, struct.unpack_from("<I", body, 8 + length + (-length % 4))[0])
        self.sync(on_global)
        name, version = globals_["org_kde_kwin_fake_input"]
        self.input = self._new()
        self._send(registry, 0, struct.pack("<I", name) + self._string("org_kde_kwin_fake_input")
                   + struct.pack("<II", min(version, 4), self.input))
        self._send(self.input, 0, self._string("quarvel end-to-end test") + self._string("plays the game"))
        self.sync()

    def _new(self):
        self.next_id += 1
        return self.next_id - 1

    @staticmethod
    def _string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def _send(self, obj, opcode, body=b""):
        self.socket.sendall(struct.pack("<II", obj, (8 + len(body)) << 16 | opcode) + body)

    def _event(self):
        while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from("<I", self.buffer, 4)[0] >> 16:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise AssertionError("KWin closed the Wayland connection")
            self.buffer += chunk
        obj, word = struct.unpack_from("<II", self.buffer)
        body, self.buffer = self.buffer[8:word >> 16], self.buffer[word >> 16:]
        return obj, word & 0xFFFF, body

    def sync(self, handler=None):
        """Returns once KWin has handled every request sent so far."""
        callback = self._new()
        self._send(1, 0, struct.pack("<I", callback))        # wl_display.sync
        while True:
            obj, opcode, body = self._event()
            if obj == callback:
                return
            if obj == 1 and opcode == 0:
                raise AssertionError(f"Wayland protocol error: {body!r}")
            if handler:
                handler(obj, opcode, body)

    def click(self, x, y):
        """A left click at a screen point. The press waits until the pointer
        has reached the window under it."""
        self._send(self.input, 9, struct.pack("<ii", int(x * 256), int(y * 256)))
        self.sync()
        time.sleep(0.05)
        for state in (1, 0):
            self._send(self.input, 2, struct.pack("<II", self.BUTTON_LEFT, state))
            self.sync()
            time.sleep(0.02)

    def key(self, *chords):
        """Each chord, such as "alt+q" or "Return", pressed and released."""
        for chord in chords:
            codes = [self.KEYS[k] for k in chord.split("+")]
            for code in codes:
                self._send(self.input, 10, struct.pack("<II", code, 1))
            for code in reversed(codes):
                self._send(self.input, 10, struct.pack("<II", code, 0))
            self.sync()

    def close(self):
        self.socket.close()
