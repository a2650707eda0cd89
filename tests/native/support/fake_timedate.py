#!/usr/bin/python3
"""A stand-in for timedated (org.freedesktop.timedate1) on a private bus that plays the system bus.

Prints "timedate: " and the bus address once the name is owned, then reads commands from stdin, one a
line: "set <zone>" changes Timezone and sends PropertiesChanged with the new value; "invalidate <zone>"
changes it and sends PropertiesChanged naming it invalidated only. Answers "timedate: ok" to each.
"""
import sys

from gi.repository import Gio, GLib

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
connection = None
loop = None


def on_get_property(conn, sender, path, interface, name):
    return GLib.Variant("s", zone)


def on_command(channel, condition):
    global zone
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    words = line.split(" ", 1)
    if len(words) == 2 and words[0] in ("set", "invalidate"):
        zone = words[1].rstrip("\n")
        changed = {"Timezone": GLib.Variant("s", zone)} if words[0] == "set" else {}
        invalidated = [] if words[0] == "set" else ["Timezone"]
        connection.emit_signal(None, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                               GLib.Variant("(sa{sv}as)", (NAME, changed, invalidated)))
    connection.flush_sync(None)
    print("timedate: ok", flush=True)
    return True


def on_name(conn, name):
    print("timedate: " + Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None), flush=True)


def main():
    global connection, loop
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object(PATH, node.interfaces[0], None, on_get_property, None)
    Gio.bus_own_name_on_connection(connection, NAME, Gio.BusNameOwnerFlags.NONE, on_name, None)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IO_IN | GLib.IO_HUP, on_command)
    loop = GLib.MainLoop()
    loop.run()


if __name__ == "__main__":
    main()
