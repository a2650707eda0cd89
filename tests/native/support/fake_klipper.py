#!/usr/bin/python3
"""A stand-in for Plasma's clipboard service (org.kde.klipper) on the session bus.

Prints "klipper: ready" once its name is owned, then "klipper: " and the JSON of each text that
setClipboardContents is given. Ends when stdin closes.
"""
import json

import stand_in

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


if __name__ == "__main__":
    stand_in.serve("org.kde.klipper", "/klipper", INTERFACE, lambda: "klipper: ready", on_call=on_call)
