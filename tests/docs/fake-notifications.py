#!/usr/bin/python3
# A notification server for a private session bus: records each Notify call as a JSON line in FILE and
# closes at once a notification that offers to open a folder, as a person dismissing it would. Given
# "cancel", it also presses Cancel on the first notification that offers it, as a person stopping the work.
# Usage: fake-notifications.py FILE [cancel]
import json
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
<signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>"""
log = open(sys.argv[1], "a", buffering=1)
last = [0]
press_cancel = [len(sys.argv) > 2 and sys.argv[2] == "cancel"]


def invoke(connection, path, interface, number, action):
    connection.emit_signal(None, path, interface, "ActionInvoked", GLib.Variant("(us)", (number, action)))
    return False


def call(connection, sender, path, interface, method, parameters, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body", "actions"],)))
        return
    app, replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
    last[0] += 1
    number = replaces or last[0]
    log.write(json.dumps({"id": number, "summary": summary, "body": body, "actions": actions,
                          "value": hints.get("value")}) + "\n")
    invocation.return_value(GLib.Variant("(u)", (number,)))
    if "cancel" in actions and press_cancel[0]:
        press_cancel[0] = False
        GLib.timeout_add(500, invoke, connection, path, interface, number, "cancel")
    if "open" in actions:
        GLib.timeout_add(100, lambda: connection.emit_signal(None, path, interface, "NotificationClosed",
                                                             GLib.Variant("(uu)", (number, 2))) and False)


def acquired(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML)
    connection.register_object("/org/freedesktop/Notifications", info.interfaces[0], call, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                 acquired, None, None)
GLib.MainLoop().run()
