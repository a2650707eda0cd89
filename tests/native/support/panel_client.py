#!/usr/bin/python3
"""Reads a tray item as a panel does and prints it as JSON.

  panel_client.py state <service>          {"label", "guide", "tooltip": [title, text], "menu": [...]}
  panel_client.py click <service> <label>  sends "clicked" to the first menu item of that label
  panel_client.py call <service> <path> <interface> <method> <signature> <args in GVariant text>
                                           any call; prints {"reply": ...} or {"error": name}
  panel_client.py watch <service>          prints "watch: ready", then "label: <label>" for every new label
                                           the item announces, until stdin closes
The menu comes from GetLayout, each item as {"id", "label", "type", "toggle", "enabled", "children"}.
"""
import json
import sys

from gi.repository import Gio, GLib

ITEM = "org.kde.StatusNotifierItem"


def call(bus, service, path, interface, method, args, reply):
    return bus.call_sync(service, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def prop(bus, service, path, interface, name):
    return call(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (interface, name)), "(v)")[0]


def item(node):
    ident, props, children = node
    return {
        "id": ident,
        "label": props.get("label", ""),
        "type": props.get("type", "standard"),
        "toggle": props.get("toggle-state") if props.get("toggle-type") else None,
        "enabled": props.get("enabled", True),
        "children": [item(child) for child in children],
    }


def state(bus, service):
    menu_path = prop(bus, service, "/StatusNotifierItem", ITEM, "Menu")
    _, layout = call(bus, service, menu_path, "com.canonical.dbusmenu", "GetLayout",
                     GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    _, _, title, text = prop(bus, service, "/StatusNotifierItem", ITEM, "ToolTip")
    return {
        "label": prop(bus, service, "/StatusNotifierItem", ITEM, "XAyatanaLabel"),
        "guide": prop(bus, service, "/StatusNotifierItem", ITEM, "XAyatanaLabelGuide"),
        "icon": prop(bus, service, "/StatusNotifierItem", ITEM, "IconName"),
        "tooltip": [title, text],
        "menu": item(layout)["children"],
    }


def find(items, label):
    for one in items:
        if one["label"] == label:
            return one
        found = find(one["children"], label)
        if found:
            return found
    return None


def watch(bus, service):
    loop = GLib.MainLoop()

    def on_label(conn, sender, path, interface, signal, params):
        print("label: " + params.unpack()[0], flush=True)

    bus.signal_subscribe(service, ITEM, "XAyatanaNewLabel", "/StatusNotifierItem", None,
                         Gio.DBusSignalFlags.NONE, on_label)

    def on_stdin(channel, condition):
        if not sys.stdin.readline():
            loop.quit()
            return False
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IO_IN | GLib.IO_HUP, on_stdin)
    # The match rule is on the bus once a call made after it has been answered.
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", None,
                  None, Gio.DBusCallFlags.NONE, 5000, None)
    print("watch: ready", flush=True)
    loop.run()


if __name__ == "__main__":
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    command, service = sys.argv[1], sys.argv[2]
    if command == "watch":
        watch(bus, service)
        sys.exit(0)
    if command == "call":
        path, interface, method, signature, args = sys.argv[3:8]
        try:
            value = GLib.Variant.parse(GLib.VariantType(signature), args, None, None) if signature else None
            reply = bus.call_sync(service, path, interface, method, value, None, Gio.DBusCallFlags.NONE, 5000, None)
            print(json.dumps({"reply": reply.unpack() if reply else None}, default=str))
        except GLib.Error as failure:
            print(json.dumps({"error": Gio.DBusError.get_remote_error(failure) or failure.message}))
        sys.exit(0)
    shown = state(bus, service)
    if command == "state":
        print(json.dumps(shown))
    elif command == "click":
        target = find(shown["menu"], sys.argv[3])
        if target is None:
            print(json.dumps({"clicked": None}))
            sys.exit(0)
        menu_path = prop(bus, service, "/StatusNotifierItem", ITEM, "Menu")
        call(bus, service, menu_path, "com.canonical.dbusmenu", "Event",
             GLib.Variant("(isvu)", (target["id"], "clicked", GLib.Variant("s", ""), 0)), None)
        print(json.dumps({"clicked": target["id"]}))
