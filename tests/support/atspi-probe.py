#!/usr/bin/python3
"""Reads a running program's accessible objects over AT-SPI, as a screen
reader does, and prints what it finds as JSON on standard output.

    atspi-probe.py start                        starts the accessibility bus and
                                                 its registry
    atspi-probe.py PID find ROLE NAME-PATTERN   every object of that role whose
                                                 name matches the pattern
    atspi-probe.py PID press ROLE NAME-PATTERN  runs the "Press" action of the
                                                 first such object that shows
    atspi-probe.py PID press ROLE NAME-PATTERN EVENT COUNT
                                                 the same, then waits for COUNT
                                                 events of that AT-SPI type from
                                                 the program and prints them

ROLE is AT-SPI's role by the name of its constant, such as PUSH_BUTTON:
the words that at-spi2-core gives a role change between its releases ("push
button" before 2.50, "button" since). Each object is printed with its name,
role, description and states.
"""

import json
import re
import sys

import pyatspi
from gi.repository import GLib

# How long to wait for the events asked for before printing what came.
EVENT_WAIT_SECONDS = 20


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    raise SystemExit("no accessible application with process id %d" % pid)


def matching(root, role, pattern):
    found = []
    for child in root:
        if child is None:
            continue
        if child.getRole() == role and re.fullmatch(pattern, child.name):
            found.append(child)
        found.extend(matching(child, role, pattern))
    return found


def described(node):
    states = node.getState()
    return {
        "name": node.name,
        "role": node.getRoleName(),
        "description": node.description,
        "states": sorted(pyatspi.stateToString(s) for s in states.getStates()),
    }


def press(nodes):
    for node in nodes:
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() == "press":
                action.doAction(i)
                return [described(node)]
    raise SystemExit("nothing showing to press")


def press_and_watch(pid, nodes, event_type, count):
    events = []

    def record(event):
        try:
            if event.source.get_process_id() != pid:
                return
        except Exception:
            return
        events.append({"type": event.type, "name": event.source.name, "detail1": event.detail1})
        if len(events) >= count:
            pyatspi.Registry.stop()

    def act():
        press(nodes)
        return False

    pyatspi.Registry.registerEventListener(record, event_type)
    GLib.idle_add(act)
    GLib.timeout_add_seconds(EVENT_WAIT_SECONDS, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    return events


def main(argv):
    if argv[1] == "start":
        pyatspi.Registry.getDesktop(0).childCount
        json.dump([], sys.stdout)
        return
    pid, command, role, pattern = int(argv[1]), argv[2], getattr(pyatspi, "ROLE_" + argv[3]), argv[4]
    nodes = matching(application(pid), role, pattern)
    if command == "press" and len(argv) > 6:
        result = press_and_watch(pid, nodes, argv[5], int(argv[6]))
    elif command == "press":
        result = press(nodes)
    else:
        result = [described(node) for node in nodes]
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main(sys.argv)
