"""Prints what a program's windows show, as the desktop's accessibility
service (AT-SPI) reads it from the toolkit: one line per showing element, its
role, its text as shown (menu labels without their mnemonic marks; a text
field's contents when it has no name of its own), its place
on the screen and its states. A test reads menus, buttons and messages with
it and finds where to point the mouse; it never acts on the program itself.

Usage: accessible_tree.py <application name>
  Each line: <depth spaces><role>|<name>|<x>,<y>,<width>,<height>|<states>
  (states among ACTIVE, FOCUSED, SELECTED, CHECKED). Only showing elements
  are listed (a menu that is not open shows none of its items). Prints
  nothing when the application is not (yet) known to the service.

Runs under Debian's own interpreter (python3-pyatspi), on the session bus of
the program (dbus-run-session around both).
"""
import sys

import pyatspi

STATES = (
    ("ACTIVE", pyatspi.STATE_ACTIVE),
    ("FOCUSED", pyatspi.STATE_FOCUSED),
    ("SELECTED", pyatspi.STATE_SELECTED),
    ("CHECKED", pyatspi.STATE_CHECKED),
)


def show(element, depth, out):
    try:
        states = element.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        box = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        flags = " ".join(name for name, state in STATES if states.contains(state))
        name = element.name or ""
        if not name and element.getRoleName() == "text":
            try:
                text = element.queryText()
                name = text.getText(0, text.characterCount)
            except NotImplementedError:
                pass
        name = name.replace("\n", " ").replace("|", "/")
        out.append(f"{' ' * depth}{element.getRoleName()}|{name}|{box.x},{box.y},{box.width},{box.height}|{flags}")
        for i in range(element.childCount):
            child = element.getChildAtIndex(i)
            if child is not None:
                show(child, depth + 1, out)
    except Exception:  # an element gone while it was read (a menu closing)
        return


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is None or application.name != sys.argv[1]:
            continue
        for j in range(application.childCount):
            window = application.getChildAtIndex(j)
            if window is not None:
                show(window, 0, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
