#!/usr/bin/python3
"""Prints the accessibility tree of one application, one node a line: depth, role, name.

Usage: atspi_tree.py APP_NAME_PART [MAX_NODES]
Reads the tree over AT-SPI, as a screen reader does, in document order up to MAX_NODES nodes;
exits 1 when no such application is on the accessibility bus.
"""
import sys

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402


def walk(node, depth, budget, out):
    if node is None or budget[0] <= 0:
        return
    budget[0] -= 1
    # A node can go while it is read (the page rebuilds its list): it is left out, not fatal.
    try:
        name = (node.get_name() or '').replace('\n', ' ').replace('\t', ' ')
        out.append(f'{depth}\t{node.get_role_name()}\t{name}')
        count = node.get_child_count()
    except GLib.Error:
        return
    for index in range(count):
        try:
            child = node.get_child_at_index(index)
        except GLib.Error:
            continue
        walk(child, depth + 1, budget, out)


def main():
    wanted = sys.argv[1].lower()
    budget = [int(sys.argv[2]) if len(sys.argv) > 2 else 3000]
    desktop = Atspi.get_desktop(0)
    out = []
    found = False
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        try:
            name = app.get_name() if app is not None else ''
        except GLib.Error:
            continue
        if wanted in (name or '').lower():
            found = True
            walk(app, 0, budget, out)
    print('\n'.join(out))
    return 0 if found else 1


if __name__ == '__main__':
    sys.exit(main())
