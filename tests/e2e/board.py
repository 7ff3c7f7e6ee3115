"""Reads the game's board off a screenshot and prints, as shell assignments, the window's place
in it (X, Y) and its sixteen cells row by row (BOARD): # for a tile, . for the gap and ? for
a cell showing neither, as when a tile stands off its place.

    board.py SCREENSHOT LEFT TOP PITCH_X PITCH_Y WIDTH HEIGHT [X Y]

LEFT, TOP is the first cell's top-left corner in the window, PITCH_X, PITCH_Y the step from
one cell to the next and WIDTH, HEIGHT a tile's size. Without X, Y the window is found by its
tiles; the program fails when it finds none.
"""

import subprocess
import sys

TILE = bytes((0x00, 0x00, 0x80))
GAP = bytes((0xE8, 0xE8, 0xE8))


def load(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    magic, size, _maximum, pixels = ppm.split(b"\n", 3)
    assert magic == b"P6"
    width, height = map(int, size.split())
    return width, height, pixels


def main():
    path, *numbers = sys.argv[1:]
    left, top, pitch_x, pitch_y, tile_w, tile_h, *place = map(int, numbers)
    width, height, pixels = load(path)
    # A tile's inside, within its one-pixel edge.
    w, h = tile_w - 2, tile_h - 2

    def colour(x, y):
        i = (y * width + x) * 3
        return pixels[i : i + 3] if 0 <= x < width and 0 <= y < height else b""

    def filled(x, y, fill):
        # The whole inside, sampled around its edge, clear of the digits.
        return all(colour(x + dx, y + dy) == fill for dx in (0, w // 2, w - 1) for dy in (0, h - 1)) and all(
            colour(x + dx, y + h // 2) == fill for dx in (0, w - 1)
        )

    if place:
        first_x, first_y = place[0] + left + 1, place[1] + top + 1
    else:
        # Every row and column of the board holds a tile, so the topmost and leftmost inside
        # of a tile is the first cell's.
        for first_y in range(height - h):
            row = pixels[first_y * width * 3 : (first_y + 1) * width * 3]
            x = row.find(TILE)
            while 0 <= x < (width - w) * 3 and not (x % 3 == 0 and filled(x // 3, first_y, TILE)):
                x = row.find(TILE, x + 1)
            if 0 <= x < (width - w) * 3:
                break
        else:
            sys.exit(1)
        # The leftmost tile, in any of the four rows.
        first_x = width
        for r in range(4):
            y = first_y + r * pitch_y
            for x in range(min(first_x, width - w)):
                if filled(x, y, TILE):
                    first_x = x
                    break

    def cell(r, c):
        x, y = first_x + c * pitch_x, first_y + r * pitch_y
        return "#" if filled(x, y, TILE) else "." if filled(x, y, GAP) else "?"

    board = "".join(cell(r, c) for r in range(4) for c in range(4))
    print(f"X={first_x - left - 1} Y={first_y - top - 1} BOARD='{board}'")


if __name__ == "__main__":
    main()
