#!/usr/bin/python3
"""The program's menu bar and dialogs as the accessibility bus shows them.

  menu_atspi.py tree             the menu bar as lines "path [x] (grey)": names
                                 joined by "/", "---" for a separator, [x] when
                                 checked, (grey) when insensitive; nothing when
                                 the window has no menu bar
  menu_atspi.py where PATH       "x y w h" on the screen of the menu entry at
                                 PATH once it is showing (waits up to 5 s)
  menu_atspi.py showing PATH     exit 0 when the popup PATH is open
  menu_atspi.py open PATH        opens the popups along PATH with pointer
                                 clicks (xdotool), skipping those already open
  menu_atspi.py close            Escape until no popup of the bar is open
  menu_atspi.py items PATH       the entries of the popup PATH, one a line:
                                 "kind checked x y w h name", kind item, menu
                                 or sep, checked 1 or 0
  menu_atspi.py dialog TITLE     the texts of the labels of the window TITLE
  menu_atspi.py button TITLE N   "x y w h" of its button named N
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

APP = "zel"
MAIN_TITLE = "Velmori"
SHOWING = Atspi.StateType.SHOWING


# ---- The tree -------------------------------------------------------------------


def children(node):
    for i in range(node.get_child_count()):
        c = node.get_child_at_index(i)
        if c is not None:
            yield c


def first_of(node, role, depth=0):
    if depth > 12:
        return None
    if node.get_role() == role:
        return node
    for c in children(node):
        found = first_of(c, role, depth + 1)
        if found is not None:
            return found
    return None


def collect(node, role, out, depth=0):
    if depth > 12:
        return
    if node.get_role() == role:
        out.append(node)
    for c in children(node):
        collect(c, role, out, depth + 1)


def application():
    desktop = Atspi.get_desktop(0)
    return next((a for a in children(desktop) if a.get_name() == APP), None)


def window(title):
    app = application()
    if app is None:
        return None
    return next((w for w in children(app) if w.get_name() == title), None)


def menu_bar():
    frame = window(MAIN_TITLE)
    return first_of(frame, Atspi.Role.MENU_BAR) if frame is not None else None


def entry_name(node):
    return "---" if node.get_role() == Atspi.Role.SEPARATOR else node.get_name()


def child_named(node, name):
    return next((c for c in children(node) if entry_name(c) == name), None)


def find_path(path):
    node = menu_bar()
    for part in path.split("/"):
        if node is None:
            return None
        node = child_named(node, part)
    return node


def showing(node):
    return node.get_state_set().contains(SHOWING)


def is_open(menu):
    first = next(children(menu), None)
    return first is not None and showing(first)


def shown_entry(path):
    node = find_path(path)
    return node if node is not None and showing(node) else None


def popup_open(path):
    node = find_path(path)
    return node is not None and node.get_role() == Atspi.Role.MENU and is_open(node)


def extents(node):
    r = node.get_extents(Atspi.CoordType.SCREEN)
    return "%d %d %d %d" % (r.x, r.y, r.width, r.height)


def walk(node, prefix, out):
    for c in children(node):
        path = prefix + entry_name(c)
        states = c.get_state_set()
        line = path
        if states.contains(Atspi.StateType.CHECKED):
            line += " [x]"
        if not states.contains(Atspi.StateType.SENSITIVE):
            line += " (grey)"
        out.append(line)
        if c.get_role() == Atspi.Role.MENU:
            walk(c, path + "/", out)


# ---- Waiting and input ------------------------------------------------------------


def wait(condition, seconds=5.0):
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.05)


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=False)


def open_path(path):
    node = menu_bar()
    for part in path.split("/"):
        node = child_named(node, part) if node is not None else None
        if node is None or node.get_role() != Atspi.Role.MENU:
            print("no popup %s in %s" % (part, path), file=sys.stderr)
            return 1
        if is_open(node):
            continue
        entry = node
        if not wait(lambda: showing(entry)):
            print("the menu entry %s of %s is not shown" % (part, path), file=sys.stderr)
            return 1
        r = entry.get_extents(Atspi.CoordType.SCREEN)
        xdotool("mousemove", r.x + r.width // 2, r.y + r.height // 2, "click", 1)
        if not wait(lambda: is_open(entry)):
            print("the popup %s of %s did not open" % (part, path), file=sys.stderr)
            return 1
    return 0


def close_all():
    bar = menu_bar()
    tops = [c for c in children(bar) if c.get_role() == Atspi.Role.MENU] if bar is not None else []
    for _ in range(10):
        if not any(is_open(t) for t in tops):
            return 0
        xdotool("key", "Escape")
        time.sleep(0.1)
    return 1


# ---- Commands ----------------------------------------------------------------------


def main(argv):
    cmd, args = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    if cmd == "tree" and not args:
        bar = menu_bar()
        out = []
        if bar is not None:
            walk(bar, "", out)
        print("\n".join(out))
        return 0
    if cmd == "where" and len(args) == 1:
        node = wait(lambda: shown_entry(args[0]))
        if node is None:
            return 1
        print(extents(node))
        return 0
    if cmd == "showing" and len(args) == 1:
        return 0 if popup_open(args[0]) else 1
    if cmd == "open" and len(args) == 1:
        return open_path(args[0])
    if cmd == "close" and not args:
        return close_all()
    if cmd == "items" and len(args) == 1:
        node = find_path(args[0])
        if node is None:
            return 1
        kinds = {Atspi.Role.SEPARATOR: "sep", Atspi.Role.MENU: "menu"}
        for c in children(node):
            checked = c.get_state_set().contains(Atspi.StateType.CHECKED)
            print(kinds.get(c.get_role(), "item"), int(checked), extents(c), entry_name(c))
        return 0
    if cmd == "dialog" and len(args) == 1:
        w = window(args[0])
        if w is None:
            return 1
        labels = []
        collect(w, Atspi.Role.LABEL, labels)
        print("\n".join(n.get_name() for n in labels))
        return 0
    if cmd == "button" and len(args) == 2:
        w = window(args[0])
        if w is None:
            return 1
        buttons = []
        collect(w, Atspi.Role.PUSH_BUTTON, buttons)
        b = next((n for n in buttons if n.get_name() == args[1]), None)
        if b is None:
            return 1
        print(extents(b))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
