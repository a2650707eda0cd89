#!/usr/bin/python3
"""A stand-in for the desktop's Settings portal on a private session bus.

Prints "portal: " and the bus address once the portal's name is owned, then reads commands from stdin, one a
line: "set <namespace> <key> <u|s> <value>" changes a setting and sends SettingChanged, and answers "portal: ok"; "drop <namespace> <key>" removes it. Ends when stdin closes.
"""
import sys

from gi.repository import Gio, GLib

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
connection = None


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


def on_command(channel, condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    words = line.split()
    if words[:1] == ["set"] and len(words) == 5:
        space, key, kind, text = words[1:]
        value = GLib.Variant("u", int(text)) if kind == "u" else GLib.Variant("s", text)
        settings[(space, key)] = value
        connection.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                               GLib.Variant("(ssv)", (space, key, value)))
    elif words[:1] == ["drop"] and len(words) == 3:
        settings.pop((words[1], words[2]), None)
    connection.flush_sync(None)
    print("portal: ok", flush=True)
    return True


def on_name(conn, name):
    print("portal: " + Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None), flush=True)


def main():
    global connection, loop
    for arg in sys.argv[1:]:
        space, key, kind, text = arg.split(":", 3)
        settings[(space, key)] = GLib.Variant("u", int(text)) if kind == "u" else GLib.Variant("s", text)
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object(PATH, node.interfaces[0], on_call, on_get_property, None)
    Gio.bus_own_name_on_connection(connection, "org.freedesktop.portal.Desktop",
                                   Gio.BusNameOwnerFlags.NONE, on_name, None)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IO_IN | GLib.IO_HUP, on_command)
    loop = GLib.MainLoop()
    loop.run()


if __name__ == "__main__":
    main()
