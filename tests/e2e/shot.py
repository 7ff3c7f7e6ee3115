"""Finds the game's window in a screenshot by its navy tiles and prints, as shell
assignments, its place (X, Y) and which of the sixteen cells hold a tile (BOARD, row by row,
# for a tile and . for none).

    shot.py SCREENSHOT.png
"""

import subprocess
import sys

NAVY = (0x00, 0x00, 0x80)
# The first tile's inside (within its one-pixel edge), from the window's top left.
FIRST_TILE = (13, 60)
PITCH = (66, 61)
TILE = (58, 53)


def load(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    magic, size, _maximum, pixels = ppm.split(b"\n", 3)
    assert magic == b"P6"
    width, height = map(int, size.split())
    return width, height, pixels


def main():
    width, height, pixels = load(sys.argv[1])

    def navy(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i : i + 3]) == NAVY

    def solid(x, y):
        # A whole tile's inside, sampled around its edge, clear of the digits.
        w, h = TILE
        return all(navy(x + dx, y + dy) for dx in (0, w // 2, w - 1) for dy in (0, h - 1)) and navy(
            x, y + h // 2
        ) and navy(x + w - 1, y + h // 2)

    # Every row and column of the board holds a tile, so the topmost and leftmost navy of a
    # solid tile is the first cell's.
    for y in range(height - TILE[1]):
        row = pixels[y * width * 3 : (y + 1) * width * 3]
        x = row.find(bytes(NAVY))
        while 0 <= x < (width - TILE[0]) * 3 and not (x % 3 == 0 and solid(x // 3, y)):
            x = row.find(bytes(NAVY), x + 1)
        if 0 <= x < (width - TILE[0]) * 3:
            break
    else:
        sys.exit(1)
    top = y
    # The leftmost solid tile, in any of the four rows.
    left = width
    for r in range(4):
        y = top + r * PITCH[1]
        for x in range(min(left, width - TILE[0])):
            if navy(x, y) and solid(x, y):
                left = x
                break
    board = "".join(
        "#" if solid(left + c * PITCH[0], top + r * PITCH[1]) else "." for r in range(4) for c in range(4)
    )
    print(f"X={left - FIRST_TILE[0]} Y={top - FIRST_TILE[1]} BOARD='{board}'")


if __name__ == "__main__":
    main()
