// Helpers for writing and checking layouts in tests.
#pragma once

#include "game/puzzle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>

namespace puzzle {

inline bool operator==(TPoint a, TPoint b)
{
    return SamePos(a, b);
}

inline void PrintTo(TPoint cell, std::ostream* out)
{
    *out << "(" << cell.X << ", " << cell.Y << ")";
}

} // namespace puzzle

namespace cells {

inline int TileAt(puzzle::TPoint cell)
{
    for (int tile = 0; tile <= puzzle::TileCount; ++tile) {
        if (puzzle::Positions[tile] == cell)
            return tile;
    }
    ADD_FAILURE() << "no tile at " << testing::PrintToString(cell);
    return 0;
}

// Moves the gap to the cell by exchanging it with whatever tile stands there.
inline void PutGapAt(puzzle::TPoint cell)
{
    std::swap(puzzle::Positions[0], puzzle::Positions[TileAt(cell)]);
}

// The sixteen entries hold the sixteen cells of the grid, each once.
inline bool HoldsEveryCellOnce()
{
    std::set<std::pair<int, int>> seen;
    for (const puzzle::TPoint cell : puzzle::Positions) {
        if (cell.X < 1 || cell.X > 4 || cell.Y < 1 || cell.Y > 4)
            return false;
        seen.emplace(cell.X, cell.Y);
    }
    return seen.size() == puzzle::Positions.size();
}

} // namespace cells
