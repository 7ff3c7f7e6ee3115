// Prints the tiles to click, in order, to sort the board given as sixteen numbers row by
// row, 0 for the gap; so end-to-end tests can play a shuffled game to its end.
#include "tests/support/solver.h"

#include <cstdio>
#include <cstdlib>
#include <span>

int main(int argc, char* argv[])
{
    constexpr int Cells = puzzle::GridSize * puzzle::GridSize;
    if (argc != Cells + 1) {
        std::fputs("usage: solve TILE x 16 (row by row, 0 for the gap)\n", stderr);
        return 2;
    }
    std::array<puzzle::TPoint, puzzle::TileCount + 1> layout{};
    int cell = 0;
    for (const char* number : std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
        const int tile = std::atoi(number);
        layout.at(static_cast<std::size_t>(tile))
            = {cell % puzzle::GridSize + 1, cell / puzzle::GridSize + 1};
        ++cell;
    }
    const auto clicks = solver::ClicksToSort(layout);
    if (!clicks)
        return 1;
    for (const int tile : *clicks)
        std::printf("%d\n", tile);
    return 0;
}
