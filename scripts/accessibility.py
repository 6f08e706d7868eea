#!/usr/bin/python3
# Lists what a screen reader sees of the Vellumin window over AT-SPI: one line per object with its
# role and name; exits 1 when a push button, text field or link has no name.
import sys
import time

import pyatspi


def find_app(timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == "vellumin":
                return app
        time.sleep(0.2)
    return None


def walk(node, depth, missing):
    role = node.getRoleName()
    name = node.name or ""
    print("  " * depth + f"{role}: {name!r}")
    if role in ("push button", "text", "entry", "link", "check box", "radio button") and not name.strip():
        missing.append(role)
    for child in node:
        if child is not None:
            walk(child, depth + 1, missing)


app = find_app(float(sys.argv[1]) if len(sys.argv) > 1 else 20)
if app is None:
    print("vellumin is not on the accessibility bus", file=sys.stderr)
    sys.exit(2)
missing = []
walk(app, 0, missing)
if missing:
    print(f"{len(missing)} controls without a name", file=sys.stderr)
    sys.exit(1)
