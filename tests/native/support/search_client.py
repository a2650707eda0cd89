#!/usr/bin/python3
"""Asks Horalo's launcher search as the desktops do, on the session bus, and prints the answer as JSON.

  search_client.py shell TERMS_JSON        GetInitialResultSet, then GetResultMetas of what it gave
  search_client.py metas IDS_JSON          GetResultMetas alone
  search_client.py runner QUERY            KRunner's Match
  search_client.py actions                 KRunner's Actions
  search_client.py names                   the names on the bus
  search_client.py pid [NAME]              the process that owns the provider's name (or NAME), or null
  search_client.py call INTERFACE METHOD SIGNATURE ARGS_JSON   any other call; prints its reply
  search_client.py many COUNT TERM         GetInitialResultSet of COUNT terms TERM, then GetResultMetas
                                           of COUNT ids TERM, with the provider's memory before and after
                                           (null once it has gone)
  search_client.py race TERMS_JSON GAPS_JSON   GetInitialResultSet after each gap (ms), with the
                                               unique name that gave each answer
A D-Bus error prints {"error": name}.
"""
import json
import sys
import time

from gi.repository import Gio, GLib

NAME = "org.horalo.horalo.SearchProvider"
SHELL = ("/org/horalo/horalo/SearchProvider", "org.gnome.Shell.SearchProvider2")
RUNNER = ("/org/horalo/horalo/Runner", "org.kde.krunner1")


def call(bus, where, method, signature, args, reply):
    path, interface = where
    value = GLib.Variant(signature, tuple(args)) if signature else None
    result = bus.call_sync(NAME, path, interface, method, value,
                           GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 5000, None)
    return result.unpack() if result else ()


def ask_after(bus, terms, gap_ms):
    time.sleep(gap_ms / 1000)
    message = Gio.DBusMessage.new_method_call(NAME, SHELL[0], SHELL[1], "GetInitialResultSet")
    message.set_body(GLib.Variant("(as)", (terms,)))
    reply, _ = bus.send_message_with_reply_sync(message, Gio.DBusSendMessageFlags.NONE, 5000, None)
    answer = {"sender": reply.get_sender()}
    if reply.get_message_type() == Gio.DBusMessageType.ERROR:
        answer["error"] = reply.get_error_name()
    else:
        answer["ids"] = reply.get_body().unpack()[0]
    return answer


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass  # gone
    return None


def provider_pid(bus):
    (pid,) = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID", GLib.Variant("(s)", (NAME,)),
                           GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()
    return pid


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    what = sys.argv[1]
    try:
        if what == "shell":
            (ids,) = call(bus, SHELL, "GetInitialResultSet", "(as)", [json.loads(sys.argv[2])], "(as)")
            (metas,) = call(bus, SHELL, "GetResultMetas", "(as)", [ids], "(aa{sv})") if ids else ([],)
            out = {"ids": ids, "metas": metas}
        elif what == "metas":
            (metas,) = call(bus, SHELL, "GetResultMetas", "(as)", [json.loads(sys.argv[2])], "(aa{sv})")
            out = {"metas": metas}
        elif what == "runner":
            (matches,) = call(bus, RUNNER, "Match", "(s)", [sys.argv[2]], "(a(sssida{sv}))")
            out = {"matches": [{"id": m[0], "text": m[1], "icon": m[2], "type": m[3], "relevance": m[4],
                                "properties": m[5]} for m in matches]}
        elif what == "actions":
            (actions,) = call(bus, RUNNER, "Actions", "", [], "(a(sss))")
            out = {"actions": [list(a) for a in actions]}
        elif what == "names":
            (names,) = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "ListNames", None, GLib.VariantType("(as)"), Gio.DBusCallFlags.NONE, 5000,
                                     None).unpack()
            out = {"names": names}
        elif what == "pid":
            try:
                (pid,) = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       "GetConnectionUnixProcessID", GLib.Variant("(s)", (sys.argv[2] if len(sys.argv) > 2 else NAME,)),
                                       GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()
            except GLib.Error:
                pid = None
            out = {"pid": pid}
        elif what == "many":
            many = [sys.argv[3]] * int(sys.argv[2])
            pid = provider_pid(bus)
            before = resident_kb(pid)
            (ids,) = call(bus, SHELL, "GetInitialResultSet", "(as)", [many], "(as)")
            (metas,) = call(bus, SHELL, "GetResultMetas", "(as)", [many], "(aa{sv})")
            out = {"ids": ids, "metas": len(metas), "residentKb": [before, resident_kb(pid)]}
        elif what == "race":
            out = {"answers": [ask_after(bus, json.loads(sys.argv[2]), gap) for gap in json.loads(sys.argv[3])]}
        else:
            where = SHELL if sys.argv[2] == "shell" else RUNNER
            out = {"reply": call(bus, where, sys.argv[3], sys.argv[4], json.loads(sys.argv[5]), None)}
    except GLib.Error as failure:
        out = {"error": Gio.DBusError.get_remote_error(failure) or failure.message}
    print(json.dumps(out))


if __name__ == "__main__":
    main()
