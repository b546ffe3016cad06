"""The program as a screen reader reads it through the accessibility bus:
its tree read afresh (atspi_tree.py, run once for each reading), the
windows in it, the texts a screen reader can speak, and the tree saved for
a report."""

import json
import os
import subprocess
import sys

from layout import BOARD
from sessions import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))


def read_tree(session, pid):
    """The tree of the process `pid` as JSON nodes: role, name,
    description, text, states and children."""
    out = subprocess.run([sys.executable, os.path.join(HERE, "atspi_tree.py"), str(pid)],
                         env=session.env, capture_output=True, timeout=30)
    if out.returncode != 0:
        raise AssertionError(f"accessibility tree not read: {out.stderr.decode()}")
    return json.loads(out.stdout)


def the_window(tree, title):
    """The visible window `title`; the board, whose title scrolls, by its
    first column, whose name ends with what it holds."""
    for child in tree["children"]:
        if "showing" not in child["states"]:
            continue
        if title == BOARD and any(n["name"].startswith("Colonne 1.") for n in nodes(child)):
            return child
        if child["name"] == title:
            return child
    return None


def nodes(tree):
    yield tree
    for child in tree.get("children", []):
        yield from nodes(child)


def texts(tree):
    """Every text a screen reader can speak in a subtree."""
    found = []
    for n in nodes(tree):
        found += [n[k] for k in ("name", "description", "text") if n.get(k)]
    return found


def wait_window(session, game, title):
    tree = [None]

    def probe():
        tree[0] = read_tree(session, game.process.pid)
        return the_window(tree[0], title)
    try:
        return wait_for(f"{title!r} on the accessibility bus", probe, timeout=10, interval=0.2)
    except AssertionError:
        raise AssertionError(f"{title!r} not on the accessibility bus; read: "
                             f"{[(c['role'], c['name'], c['states']) for c in tree[0]['children']]}")


def trim(tree):
    """The tree as a report shows it: role, name, description, text."""
    item = {k: tree[k] for k in ("role", "name", "description", "text") if tree.get(k)}
    if tree.get("children"):
        item["children"] = [trim(c) for c in tree["children"]]
    return item


def save(report, name, tree):
    if report:
        with open(os.path.join(report, name), "w", encoding="utf-8") as f:
            json.dump(trim(tree), f, ensure_ascii=False, indent=1)
