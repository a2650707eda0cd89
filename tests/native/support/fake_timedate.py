#!/usr/bin/python3
"""A stand-in for timedated (org.freedesktop.timedate1) on a private bus that plays the system bus.

Prints "timedate: " and the bus address once the name is owned, then reads commands from stdin, one a
line: "set <zone>" changes Timezone and sends PropertiesChanged with the new value; "invalidate <zone>"
changes it and sends PropertiesChanged naming it invalidated only. Answers "timedate: ok" to each.
"""
import sys

from gi.repository import GLib

import stand_in

INTERFACE = """
<node>
  <interface name="org.freedesktop.timedate1">
    <property name="Timezone" type="s" access="read"/>
  </interface>
</node>
"""
NAME = "org.freedesktop.timedate1"
PATH = "/org/freedesktop/timedate1"

zone = sys.argv[1] if len(sys.argv) > 1 else "UTC"


def on_get_property(conn, sender, path, interface, name):
    return GLib.Variant("s", zone)


def on_line(connection, line):
    global zone
    words = line.split(" ", 1)
    if len(words) == 2 and words[0] in ("set", "invalidate"):
        zone = words[1].rstrip("\n")
        changed = {"Timezone": GLib.Variant("s", zone)} if words[0] == "set" else {}
        invalidated = [] if words[0] == "set" else ["Timezone"]
        connection.emit_signal(None, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                               GLib.Variant("(sa{sv}as)", (NAME, changed, invalidated)))
    return "timedate: ok"


if __name__ == "__main__":
    stand_in.serve(NAME, PATH, INTERFACE, lambda: "timedate: " + stand_in.bus_address(), on_line,
                   on_get_property=on_get_property)
