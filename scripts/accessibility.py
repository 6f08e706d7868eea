#!/usr/bin/python3
# What a screen reader meets in the Vellumin window over AT-SPI. Lists every object with its role and
# name, then walks as a reader's user would: History, a folder row opened by its default action,
# back, Settings, "Delete all files", and the overlay's message read as an alert. Exits 1 when a
# control has no name, a name has lost a character, the window is not a titled frame or a step
# does not come; 2 when the window never reaches the bus.
import sys
import time

import pyatspi

CONTROLS = ("push button", "text", "entry", "link", "check box", "radio button", "list item")
problems = []


def find_app(timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == "vellumin":
                return app
        time.sleep(0.2)
    return None


def walk(node, depth, found, show):
    try:
        role, name = node.getRoleName(), node.name or ""
        shown = node.getState().contains(pyatspi.STATE_SHOWING)
        children = list(node)
    except Exception:
        return  # gone while being read
    if show:
        print("  " * depth + f"{role}: {name!r}")
    found.append((role, name, shown, node))
    for child in children:
        if child is not None:
            walk(child, depth + 1, found, show)


def tree(app, show=False):
    found = []
    walk(app, 0, found, show)
    return found


def check_names(found, where):
    for role, name, shown, _ in found:
        if not shown:
            continue
        if role in CONTROLS and not name.strip():
            problems.append(f"{where}: a {role} without a name")
        # An ampersand read as a mnemonic leaves two spaces where it stood.
        if "  " in name or name.endswith(" ") or name.startswith(" "):
            problems.append(f"{where}: {role} {name!r} has lost a character")


def wait_for(app, role, name, timeout=90):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for r, n, shown, node in tree(app):
            if r == role and n == name and shown:
                return node
        time.sleep(0.2)
    print(f"accessibility: no {role} {name!r} within {timeout} s", file=sys.stderr)
    tree(app, show=True)
    sys.exit(1)


def act(app, role, name):
    node = wait_for(app, role, name)
    node.queryAction().doAction(0)  # the default action, as a reader's "activate" calls it


app = find_app(float(sys.argv[1]) if len(sys.argv) > 1 else 20)
if app is None:
    print("vellumin is not on the accessibility bus", file=sys.stderr)
    sys.exit(2)
first = tree(app, show=True)
frames = [n for r, n, _, _ in first if r == "frame"]
if frames != ["Vellumin"]:
    problems.append(f"the window is not one frame named Vellumin: {frames}")
check_names(first, "input screen")

act(app, "push button", "History")
act(app, "list item", "Output")
wait_for(app, "list item", "song.mp3")
check_names(tree(app), "history")
act(app, "push button", "Back")
wait_for(app, "list item", "Imported")
act(app, "push button", "Back")
act(app, "push button", "Settings")
check_names(tree(app), "settings")
act(app, "push button", "Delete all files")
act(app, "push button", "Yes, delete")
wait_for(app, "alert", "All existing input and output files deleted.")
print("the overlay's message is read as an alert")

for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
