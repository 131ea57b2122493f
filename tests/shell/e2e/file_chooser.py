#!/usr/bin/env python3
"""What a native GTK file chooser shows, read from the accessibility bus of
the desktop named by the environment, so that a test types into the chooser
only once it is ready for the keys: the field that has the focus, its text
and the completion GTK suggests in it, and the rows of the file list with
whether each is selected. GTK loads a folder's list and completes a typed
path while the chooser waits for keys; these are the states a person looks
for before the next key.

Run as a program with the chooser's title, it prints one JSON object:
{"shown": false} when no visible window has that title, else
{"shown": true, "focused": ROLE, "field": TEXT or null, "suggestion": TEXT,
 "rows": [{"name", "selected"}]}. The suggestion is the selected end of the
field, where GTK puts the rest of a name it completes; Return leaves it out.

It needs GObject introspection's Atspi (python3-gi, gir1.2-atspi-2.0) and
the bus of at-spi2-core, which GTK starts on the session bus by itself."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# A file chooser's tree is some twenty levels deep; the walk stops well
# below anything that deep, whatever else a window holds.
DEEPEST = 40


def descendants(node, depth=0):
    if node is None or depth > DEEPEST:
        return
    yield node
    for index in range(node.get_child_count()):
        yield from descendants(node.get_child_at_index(index), depth + 1)


def has_state(node, state):
    return node.get_state_set().contains(state)


def visible_window(title):
    """The shown top-level window titled title of any program on the bus."""
    desktop = Atspi.get_desktop(0)
    for app_index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(app_index)
        if app is None:
            continue
        for window_index in range(app.get_child_count()):
            window = app.get_child_at_index(window_index)
            if window is not None and window.get_name() == title and has_state(window, Atspi.StateType.SHOWING):
                return window
    return None


def names_in(node):
    return " ".join(each.get_name() for each in descendants(node) if each.get_name())


def file_rows(window):
    """The file list's rows: the name in the row's first column (an icon and
    a text in one cell) and whether the row is selected."""
    tables = [node for node in descendants(window) if node.get_role() in (Atspi.Role.TABLE, Atspi.Role.TREE_TABLE)]
    if not tables:
        return []
    table = next((node for node in tables if node.get_name() == "Files"), tables[0])
    return [{"name": names_in(Atspi.Table.get_accessible_at(table, row, 0)), "selected": Atspi.Table.is_row_selected(table, row)}
            for row in range(Atspi.Table.get_n_rows(table))]


def look(title):
    window = visible_window(title)
    if window is None:
        return {"shown": False}
    focused = next((node for node in descendants(window) if has_state(node, Atspi.StateType.FOCUSED)), None)
    field = None
    suggestion = ""
    if focused is not None and focused.get_role() == Atspi.Role.TEXT:
        field = Atspi.Text.get_text(focused, 0, -1)
        if Atspi.Text.get_n_selections(focused):
            selected = Atspi.Text.get_selection(focused, 0)
            if selected.end_offset == len(field):
                suggestion = field[selected.start_offset:]
    return {"shown": True, "focused": focused.get_role_name() if focused else None, "field": field, "suggestion": suggestion,
            "rows": file_rows(window)}


if __name__ == "__main__":
    print(json.dumps(look(sys.argv[1])))
