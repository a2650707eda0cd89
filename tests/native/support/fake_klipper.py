#!/usr/bin/python3
"""A stand-in for Plasma's clipboard service (org.kde.klipper) on the session bus.

Prints "klipper: ready" once its name is owned, then "klipper: " and the JSON of each text that
setClipboardContents is given. Ends when stdin closes.
"""
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.kde.klipper.klipper">
    <method name="setClipboardContents">
      <arg type="s" name="s" direction="in"/>
    </method>
  </interface>
</node>
"""


def on_call(conn, sender, path, interface, method, params, invocation):
    (text,) = params.unpack()
    print("klipper: " + json.dumps(text), flush=True)
    invocation.return_value(None)


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/klipper", node.interfaces[0], on_call, None, None)
    Gio.bus_own_name_on_connection(connection, "org.kde.klipper", Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("klipper: ready", flush=True), None)
    loop = GLib.MainLoop()
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IO_IN | GLib.IO_HUP, lambda *_: loop.quit() or False)
    loop.run()


if __name__ == "__main__":
    main()
