#!/usr/bin/python3
"""Times one launcher search provider as GNOME Shell uses it, on the session bus it is started on.

  search_provider_bench.py NAME PATH WARM_QUERIES
Prints one JSON line: the first answer's time with D-Bus activation included (the provider is not
running before), the median and largest of WARM_QUERIES warm answers, the provider's PSS and RSS
after them, and what the first query answered.
"""
import json
import statistics
import sys
import time

from gi.repository import Gio, GLib

INTERFACE = "org.gnome.Shell.SearchProvider2"
QUERIES = [["tokyo"], ["berlin"], ["new", "york"], ["9am", "tokyo"], ["london"], ["kolkata"]]


def ask(bus, name, path, terms):
    start = time.perf_counter()
    (ids,) = bus.call_sync(name, path, INTERFACE, "GetInitialResultSet", GLib.Variant("(as)", (terms,)),
                           GLib.VariantType("(as)"), Gio.DBusCallFlags.NONE, 60000, None).unpack()
    if ids:
        bus.call_sync(name, path, INTERFACE, "GetResultMetas", GLib.Variant("(as)", (ids[:5],)),
                      GLib.VariantType("(aa{sv})"), Gio.DBusCallFlags.NONE, 60000, None)
    return (time.perf_counter() - start) * 1000, ids


def memory(pid):
    figures = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, rest = line.partition(":")
            if key in ("Pss", "Rss"):
                figures[key.lower() + "_mib"] = int(rest.split()[0]) / 1024
    return figures


def main():
    name, path, warm = sys.argv[1], sys.argv[2], int(sys.argv[3])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    cold_ms, first = ask(bus, name, path, ["tokyo"])
    times = [ask(bus, name, path, QUERIES[n % len(QUERIES)])[0] for n in range(warm)]
    (pid,) = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), GLib.VariantType("(u)"),
                           Gio.DBusCallFlags.NONE, 5000, None).unpack()
    result = {"cold_ms": cold_ms, "warm_median_ms": statistics.median(times), "warm_max_ms": max(times),
              "first_answer": first[:3]}
    result.update(memory(pid))
    print(json.dumps(result))


if __name__ == "__main__":
    main()
