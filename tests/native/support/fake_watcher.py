#!/usr/bin/python3
"""A stand-in for the panel's org.kde.StatusNotifierWatcher on a private session bus.

Prints "watcher: ready" once the name is owned and "watcher: registered <service>" for every item that
registers. Ends when stdin closes.
"""
from gi.repository import GLib

import stand_in

INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" name="service" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" name="service" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  </interface>
</node>
"""
items = []


def on_call(conn, sender, path, interface, method, params, invocation):
    (service,) = params.unpack()
    if method == "RegisterStatusNotifierItem":
        # A bare object path stands for the caller's own name, as watchers read it.
        name = sender if service.startswith("/") else service
        items.append(name)
        print("watcher: registered " + name, flush=True)
    invocation.return_value(None)


def on_get_property(conn, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


if __name__ == "__main__":
    stand_in.serve("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", INTERFACE,
                   lambda: "watcher: ready", on_call=on_call, on_get_property=on_get_property)
