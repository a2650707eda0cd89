#!/usr/bin/python3
"""A stand-in for the desktop's Settings portal on a private session bus.

Prints "portal: " and the bus address once the portal's name is owned, then reads commands from stdin, one a
line: "set <namespace> <key> <u|s> <value>" changes a setting and sends SettingChanged, and answers "portal: ok"; "drop <namespace> <key>" removes it. Ends when stdin closes.
"""
import sys

from gi.repository import GLib

import stand_in

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"

settings = {}


def on_call(conn, sender, path, interface, method, params, invocation):
    if method == "ReadAll":
        grouped = {}
        for (space, key), value in settings.items():
            grouped.setdefault(space, {})[key] = value
        invocation.return_value(GLib.Variant("(a{sa{sv}})", (grouped,)))
        return
    space, key = params.unpack()
    value = settings.get((space, key))
    if value is None:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
    elif method == "Read":
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))
    else:
        invocation.return_value(GLib.Variant("(v)", (value,)))


def on_get_property(conn, sender, path, interface, name):
    return GLib.Variant("u", 2)


def on_line(connection, line):
    words = line.split()
    if words[:1] == ["set"] and len(words) == 5:
        space, key, kind, text = words[1:]
        value = GLib.Variant("u", int(text)) if kind == "u" else GLib.Variant("s", text)
        settings[(space, key)] = value
        connection.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                               GLib.Variant("(ssv)", (space, key, value)))
    elif words[:1] == ["drop"] and len(words) == 3:
        settings.pop((words[1], words[2]), None)
    return "portal: ok"


if __name__ == "__main__":
    for arg in sys.argv[1:]:
        space, key, kind, text = arg.split(":", 3)
        settings[(space, key)] = GLib.Variant("u", int(text)) if kind == "u" else GLib.Variant("s", text)
    stand_in.serve("org.freedesktop.portal.Desktop", PATH, INTERFACE, lambda: "portal: " + stand_in.bus_address(),
                   on_line, on_call, on_get_property)
