#!/usr/bin/python3
"""Prints, as JSON, what a screen reader reads of a running program: the
accessibility tree of the application with process id PID, read through
the accessibility bus of the session in the environment (at-spi2-core).

    atspi_tree.py PID

Each node: role, name, description, its text where it offers one, its
states, and its children. Run afresh for each reading: the library keeps
what it read of a program in a cache that only a main loop would refresh.
"""

import json
import sys
import time

import pyatspi

STATES = {pyatspi.STATE_SHOWING: "showing", pyatspi.STATE_VISIBLE: "visible",
          pyatspi.STATE_ACTIVE: "active", pyatspi.STATE_FOCUSED: "focused",
          pyatspi.STATE_MODAL: "modal"}


def node(accessible, depth=0):
    item = {"role": accessible.getRoleName(), "name": accessible.name or "",
            "description": accessible.description or ""}
    try:
        text = accessible.queryText()
        item["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    states = accessible.getState()
    item["states"] = [word for state, word in STATES.items() if states.contains(state)]
    if depth < 12:
        item["children"] = [node(child, depth + 1) for child in accessible if child is not None]
    return item


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away while listed
            continue
    return None


def main():
    pid = int(sys.argv[1])
    # The program registers shortly after the bus was switched on.
    deadline = time.monotonic() + 10
    app = application(pid)
    while app is None and time.monotonic() < deadline:
        time.sleep(0.1)
        app = application(pid)
    if app is None:
        sys.exit(f"no application with process id {pid} on the accessibility bus")
    json.dump(node(app), sys.stdout, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
