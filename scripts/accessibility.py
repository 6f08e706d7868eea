#!/usr/bin/python3
# What a screen reader meets in the Vellumin window over AT-SPI. Lists every object with its role and
# name, then walks as a reader's user would: History, a folder row opened by its default action,
# back, Settings, "Delete all files", and the overlay's message read as an alert. Exits 1 when a
# control has no name, a name has lost a character, the window is not a titled frame or a step
# does not come; 2 when the window never reaches the bus. Every kind of sheet and alert (a sheet, a
# confirmation sheet, the help sheet, an alert with a text field) must be read as a modal dialog or
# alert named by its title, with nothing of the screen beneath showing.
# Usage: accessibility.py TIMEOUT [VELLUMIN FILE]: with a program and a file, the file is handed over
# for the output screen's sheets and alert.
import subprocess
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


def showing_controls(found):
    return {(r, n) for r, n, shown, _ in found if shown and (r in CONTROLS or r == "label")}


def open_dialog(app, opener, role, name):
    """Presses the push button `opener`; the sheet or alert must come as one modal `role` named `name`
    with none of the controls and texts that showed before it still showing beneath."""
    before = showing_controls(tree(app))
    act(app, "push button", opener)
    node = wait_for(app, role, name)
    if not node.getState().contains(pyatspi.STATE_MODAL):
        problems.append(f"{role} {name!r} is not modal")
    inside = []
    walk(node, 0, inside, False)
    found = tree(app)
    for r, n in sorted((showing_controls(found) & before) - showing_controls(inside)):
        problems.append(f"{r} {n!r} beneath the {role} {name!r} is showing")
    dialogs = [(r, n) for r, n, shown, _ in found if shown and r in ("dialog", "alert")]
    if dialogs != [(role, name)]:
        problems.append(f"with {name!r} open the reader finds these dialogs: {dialogs}")
    check_names(found, f"{role} {name!r}")
    print(f"read as a modal {role}: {name!r}, described as {node.description!r}")
    return node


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
open_dialog(app, "Delete all files", "dialog", "Are you sure you want to delete all existing input and output files?")
act(app, "push button", "Yes, delete")
wait_for(app, "alert", "All existing input and output files deleted.")
print("the overlay's message is read as an alert")
act(app, "push button", "Back")
act(app, "push button", "History")
open_dialog(app, "Sort", "dialog", "Sort")
act(app, "push button", "Cancel")
wait_for(app, "push button", "Sort")
act(app, "push button", "Back")

if len(sys.argv) > 3:
    subprocess.run([sys.argv[2], sys.argv[3]], check=True, timeout=60)
    wait_for(app, "push button", "Output type")
    open_dialog(app, "Rename", "alert", "Enter file name")
    renames = [n for r, n, shown, _ in tree(app) if shown and r == "push button" and n == "Rename"]
    if len(renames) != 1:
        problems.append(f"with the rename alert open {len(renames)} Rename buttons are showing")
    act(app, "push button", "Cancel")
    wait_for(app, "push button", "Output type")
    act(app, "push button", "Output type")
    act(app, "push button", "MP3 Audio (.MP3)")
    act(app, "push button", "Convert File")
    wait_for(app, "push button", "Help", timeout=120)
    open_dialog(app, "Help", "dialog", "Help")
    act(app, "push button", "Cancel")
    wait_for(app, "push button", "Help")

for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
