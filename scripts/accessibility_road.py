#!/usr/bin/python3
# Drives the window over AT-SPI as a screen reader user would, walking the whole tree between steps:
# a handed-over file on the output screen, the type list opened, Convert File pressed with the list
# still open, the complete screen, its help sheet, and the next file handed over with the sheet open;
# at the end three files handed over at once, converted as a batch whose every row is read.
# Usage: accessibility_road.py ROUNDS APP_PID VELLUMIN FILE...; exits non-zero on the first failure.
import os
import subprocess
import sys
import time

import pyatspi

rounds, app_pid, program, files = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]


def alive():
    try:
        os.kill(app_pid, 0)
    except OSError:
        return False
    return True


def fail(text):
    print(f"accessibility road: {text}", file=sys.stderr)
    sys.exit(1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == "vellumin":
            return app
    return None


def walk(node, found):
    # Reads every object as a screen reader's cache does: name, role, state and children.
    try:
        role, name, states = node.getRoleName(), node.name or "", node.getState()
        found.append((role, name, states.contains(pyatspi.STATE_SHOWING), node))
        children = list(node)
    except Exception:
        return  # an object that went away while being read
    for child in children:
        if child is not None:
            walk(child, found)


def showing(role, name):
    app = application()
    if app is None:
        return None
    found = []
    walk(app, found)
    for r, n, shown, node in found:
        if r == role and n == name and shown:
            return node
    return None


def wait_for(role, name, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not alive():
            fail(f"the window died while waiting for {role} {name!r}")
        node = showing(role, name)
        if node is not None:
            return node
        time.sleep(0.2)
    fail(f"no {role} {name!r} within {timeout} s")


def press(role, name):
    node = wait_for(role, name)
    node.queryAction().doAction(0)
    # Keep reading the tree while the window rebuilds under the reader.
    for _ in range(5):
        showing(role, name)
        time.sleep(0.05)
    if not alive():
        fail(f"the window died after {name!r}")


for round in range(1, rounds + 1):
    wait_for("push button", "Convert File")
    press("push button", "Output type")
    wait_for("push button", "MP3 Audio (.MP3)")
    press("push button", "Convert File")
    wait_for("push button", "Help", timeout=120)
    press("push button", "Help")
    wait_for("push button", "Cancel")
    handed = files[(round - 1) % len(files)]
    subprocess.run([program, handed], check=True, timeout=60)
    wait_for("label", "Choose file output format")
    print(f"round {round} of {rounds}: handed over {os.path.basename(handed)}, window alive")

def shown_names():
    app = application()
    found = []
    if app is not None:
        walk(app, found)
    return {n for _, n, shown, _ in found if shown and n}


batch = os.environ["BATCH_FILES"].split(":")
subprocess.run([program, *batch], check=True, timeout=60)
wait_for("push button", f"Convert {len(batch)} Files")
wait_for("push button", "MP3 Audio (.MP3)")
press("push button", f"Convert {len(batch)} Files")
# Each file's row speaks its name and its state ("Interview.WAV: Converting 30%") while the batch runs.
deadline = time.time() + 120
read = set()
while time.time() < deadline:
    names = shown_names()
    for path in batch:
        row = os.path.splitext(os.path.basename(path))[0] + ".WAV: "
        if any(name.startswith(row) for name in names):
            read.add(path)
    if f"{len(batch)} files converted" in names:
        break
    if not alive():
        fail("the window died during the batch")
if len(read) != len(batch):
    fail(f"rows read: {sorted(map(os.path.basename, read))} of {len(batch)}")
wait_for("label", f"{len(batch)} files converted")
print(f"{rounds} of {rounds} rounds without a crash; a batch of {len(batch)} read row by row")
