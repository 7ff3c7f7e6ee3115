"""Plays the game to its end over the accessibility bus and leaves the win message open, or
closes it, for the tests that look at the message's frame.

    win.py PID play SOLVE    Start, then the solver's moves, until the win message shows
    win.py PID close         presses the win message's OK
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import atspi  # noqa: E402
import pyatspi  # noqa: E402


def play(pid, solve):
    before = atspi.board(pid)
    atspi.press(atspi.find(pid, "Start", pyatspi.ROLE_PUSH_BUTTON))
    current = atspi.wait_for("the tiles to mix", lambda: atspi.board(pid) != before and atspi.board(pid))
    clicks = subprocess.run([solve, *map(str, current)], capture_output=True, text=True, check=True).stdout.split()
    tiles = {child.name: child for child in atspi.board_area(pid) if child.name != "Gap"}
    for tile in clicks:
        expected = current[:]
        expected[current.index(0)], expected[current.index(int(tile))] = int(tile), 0
        atspi.press(tiles[tile])
        atspi.wait_for(f"tile {tile} to slide into the gap", lambda: atspi.layout(pid) == expected)
        current = expected
    atspi.wait_for("the win message", lambda: atspi.win_message(pid))


def close(pid):
    alert = atspi.wait_for("the win message", lambda: atspi.win_message(pid))
    ok = [n for n in atspi.descendants(alert) if n.name == "OK" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    atspi.press(ok[0])
    atspi.wait_for("the win message to close", lambda: not atspi.win_message(pid))


def main():
    pid, command, *args = sys.argv[1:]
    pid = int(pid)
    atspi.wait_for(f"program {pid} on the accessibility bus", lambda: atspi.board_area(pid))
    if command == "play":
        play(pid, args[0])
    elif command == "close":
        close(pid)
    else:
        atspi.fail(f"unknown command {command}")


if __name__ == "__main__":
    main()
