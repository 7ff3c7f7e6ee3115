"""Drives the game's window over the accessibility bus (AT-SPI), as a screen reader would.

    atspi.py PID wait                 waits until the program PID shows its window
    atspi.py PID press NAME           presses the control named NAME
    atspi.py PID press-last NAME      presses the last control named NAME
    atspi.py PID board                prints the board, row by row, 0 for the gap
    atspi.py PID play SOLVE           presses Start (or Reset), then the tiles that SOLVE says sort
                                      the board, and closes the win message
    atspi.py PID tree                 checks what a screen reader reads of the window, before
                                      and after Start

Fails with a message on standard error and status 1.
"""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

TIMEOUT = 20
CELL = re.compile(r"^row ([1-4]), column ([1-4])(, can move)?$")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=TIMEOUT):
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except Exception:  # the tree changes under us while the program works
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            # Read afresh each time: a cache kept from the program's events can lag behind.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def windows(pid):
    app = application(pid)
    return [w for w in app if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)] if app else []


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_all(pid, name, role=None):
    return [
        node
        for window in windows(pid)
        for node in descendants(window)
        if node.name == name and (role is None or node.getRole() == role)
    ]


def find(pid, name, role=None):
    found = find_all(pid, name, role)
    return found[0] if found else None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{node.getRoleName()} '{node.name}' cannot be pressed: {names}")
    action.doAction(names.index("Press"))


def board_area(pid):
    return find(pid, "Tiles")


def cells(pid):
    """The area's children in their order on the bus, as (name, row, column)."""
    found = []
    for child in board_area(pid):
        match = CELL.match(child.description)
        if not match:
            fail(f"'{child.name}' does not tell its place: '{child.description}'")
        found.append((child.name, int(match.group(1)), int(match.group(2))))
    return found


def layout(pid):
    found = [None] * 16
    for name, row, column in cells(pid):
        found[(row - 1) * 4 + column - 1] = 0 if name.startswith("Gap") else int(name)
    return found


def board(pid):
    """The board, row by row, 0 for the gap. Each tile is read on its own, so a read that
    spans a move is read again."""
    last = []

    def settled():
        found = layout(pid)
        steady = found == last[-1:][0] if last else False
        last.append(found)
        return steady and sorted(found) == list(range(16)) and found

    return wait_for(f"fifteen tiles and a gap on the bus (last read {last[-1:]})", settled, 5)


def win_message(pid):
    for window in windows(pid):
        if window.getRole() == pyatspi.ROLE_ALERT:
            return window
    return None


def message_text(alert):
    return "\n".join(n.name for n in descendants(alert) if n.getRole() == pyatspi.ROLE_LABEL and n.name)


def play(pid, solve):
    before = board(pid)
    press(find(pid, "Start", pyatspi.ROLE_PUSH_BUTTON) or find(pid, "Reset", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("Start to turn into Reset", lambda: find(pid, "Reset", pyatspi.ROLE_PUSH_BUTTON))
    current = wait_for("the tiles to mix", lambda: board(pid) != before and board(pid))
    clicks = subprocess.run([solve, *map(str, current)], capture_output=True, text=True, check=True).stdout.split()
    tiles = {child.name: child for child in board_area(pid) if not child.name.startswith("Gap")}
    for tile in clicks:
        # The tile slides into the gap, and the bus tells both new places.
        expected = current[:]
        expected[current.index(0)], expected[current.index(int(tile))] = int(tile), 0
        press(tiles[tile])
        wait_for(f"tile {tile} to slide into the gap", lambda: layout(pid) == expected)
        current = expected
    alert = wait_for("the win message", lambda: win_message(pid))
    text = message_text(alert)
    if not re.fullmatch(r"You Won!\n.+", text, re.S):
        fail(f"the win message reads '{text}'")
    if board(pid) != list(range(1, 16)) + [0]:
        fail("the board is not sorted at the win")
    press(find(pid, "OK", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the win message to close", lambda: not win_message(pid))
    print(f"played {len(clicks)} moves; the win message read {text!r}")


# The controls that take a press, by role and name; the link and the banner share a name.
PRESSABLE = sorted(
    [(pyatspi.ROLE_PUSH_BUTTON, name) for name in ["Window menu", "Close", "Start", "Exit"]]
    + [(pyatspi.ROLE_LINK, "Get more software here")] * 2
    + [(pyatspi.ROLE_PUSH_BUTTON, str(n)) for n in range(1, 16)]
)


def check_order(pid):
    """The tiles and the gap come row by row, each telling its own place."""
    area = board_area(pid)
    if area.childCount != 16:
        fail(f"the tile area holds {area.childCount} children, not fifteen tiles and a gap")
    for index, (name, row, column) in enumerate(cells(pid)):
        if (row, column) != (index // 4 + 1, index % 4 + 1):
            fail(f"'{name}', child {index} of the tile area, says it stands at row {row}, column {column}")
    gap = [child for child in area if child.name.startswith("Gap")]
    if len(gap) != 1 or gap[0].getRole() != pyatspi.ROLE_LABEL:
        fail("the gap cannot be found among the tiles")


def check_tree(pid):
    (window,) = windows(pid)
    nodes = list(descendants(window))
    if not any(n.name == "Quindle v1.0" for n in nodes):
        fail("the window's caption is not on the bus")
    for text in ["Train your brain by sorting this numbers!", "Click on the number to move."]:
        if not any(n.name == text and n.getRole() == pyatspi.ROLE_LABEL for n in nodes):
            fail(f"no label reads '{text}'")
    pressable = sorted(
        (n.getRole(), n.name)
        for n in nodes
        if "Action" in pyatspi.utils.listInterfaces(n)
        and "Press" in [n.queryAction().getName(i) for i in range(n.queryAction().nActions)]
    )
    if pressable != PRESSABLE:
        fail(f"the controls that take a press are {pressable}")
    # The keyboard reaches the two buttons only.
    focusable = sorted(n.name for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSABLE))
    if focusable != ["Exit", "Start"]:
        fail(f"the keyboard reaches {focusable}")
    if board(pid) != list(range(1, 16)) + [0]:
        fail("the board on the bus is not sorted before Start")
    check_order(pid)
    sorted_board = board(pid)
    press(find(pid, "Start", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("Start to mix the tiles", lambda: board(pid) != sorted_board)
    check_order(pid)


def main():
    pid, command, *args = sys.argv[1:]
    pid = int(pid)
    wait_for(f"program {pid} on the accessibility bus", lambda: board_area(pid))
    if command == "wait":
        return
    if command == "press":
        node = wait_for(f"a control named '{args[0]}'", lambda: find(pid, args[0]))
        press(node)
    elif command == "press-last":
        press(wait_for(f"a control named '{args[0]}'", lambda: find_all(pid, args[0]))[-1])
    elif command == "board":
        print(" ".join(map(str, board(pid))))
    elif command == "tree":
        check_tree(pid)
    elif command == "play":
        play(pid, args[0])
    else:
        fail(f"unknown command {command}")


if __name__ == "__main__":
    main()
