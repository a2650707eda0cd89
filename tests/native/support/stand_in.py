"""What the stand-in desktop services share: one object and a name on the session bus, then commands
from stdin, a line each, until stdin closes."""
import sys

from gi.repository import Gio, GLib


def bus_address():
    return Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)


def serve(name, path, interface_xml, ready, on_line=None, on_call=None, on_get_property=None):
    """Prints ready() once the name is owned. Each line from stdin goes to on_line(connection, line),
    whose answer is printed once the bus has been flushed; without on_line, lines are ignored."""
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(interface_xml)
    connection.register_object(path, node.interfaces[0], on_call, on_get_property, None)
    loop = GLib.MainLoop()

    def on_command(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        if on_line:
            answer = on_line(connection, line)
            connection.flush_sync(None)
            print(answer, flush=True)
        return True

    Gio.bus_own_name_on_connection(connection, name, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print(ready(), flush=True), None)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IO_IN | GLib.IO_HUP, on_command)
    loop.run()
