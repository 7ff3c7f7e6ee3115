// A search that finds a way to sort a layout by slides, so tests can play a shuffled game
// to its end and prove a layout solvable without trusting the puzzle's own parity rule.
#pragma once

#include "game/puzzle.h"

#include <optional>
#include <vector>

namespace solver {

// The tiles to click, in order, to sort the layout; none when no way is found within a
// bound on the search, which happens for layouts that cannot be sorted.
std::optional<std::vector<int>> ClicksToSort(const std::array<puzzle::TPoint, puzzle::TileCount + 1>& layout);

} // namespace solver
