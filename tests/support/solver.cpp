/*
 * Searches from a layout towards the sorted board, always opening the waiting layout with the
 * lowest priority. Layouts are kept as arrays in the queue and as packed keys in the map, which
 * remembers how each was reached. Once a sorted layout comes up, the map is followed back to the
 * start to give the clicks.
 */
#include "tests/support/solver.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <unordered_map>

namespace solver {
namespace {

using Cells = std::array<int, 16>; // row-major cell -> tile, 0 for the gap

// Four bits a cell, so a whole layout is one number.
std::uint64_t Key(const Cells& cells)
{
    std::uint64_t key = 0;
    for (int tile : cells)
        key = key << 4 | static_cast<std::uint64_t>(tile);
    return key;
}

// Adds up each tile's columns and rows from home: tile 12 in cell 15 has home 11, one row up, and
// counts 1. The gap is left out, since it must be home when all the tiles are.
int Distance(const Cells& cells)
{
    int sum = 0;
    for (int i = 0; i < 16; ++i) {
        if (cells[i] != 0) {
            const int home = cells[i] - 1;
            sum += std::abs(i % 4 - home % 4) + std::abs(i / 4 - home / 4);
        }
    }
    return sum;
}

struct Node {
    int priority;
    Cells cells;
    // std::greater calls this, which turns the queue's usual order round so that the lowest
    // priority is on top.
    bool operator>(const Node& other) const { return priority > other.priority; }
};

} // namespace

// Greedy-leaning A* (the distance counts three times): not the shortest way, but fast.
std::optional<std::vector<int>> ClicksToSort(const std::array<puzzle::TPoint, puzzle::TileCount + 1>& layout)
{
    constexpr int weight = 3;
    constexpr std::size_t maxNodes = 2'000'000;

    Cells start{};
    for (int tile = 0; tile <= puzzle::TileCount; ++tile)
        start[(layout[tile].Y - 1) * 4 + layout[tile].X - 1] = tile;

    struct Seen {
        int steps;
        std::uint64_t from;
        int clicked;
    };
    std::unordered_map<std::uint64_t, Seen> seen;
    std::priority_queue<Node, std::vector<Node>, std::greater<>> open;
    // No tile is numbered 0, so a clicked of 0 marks the start and ends the walk back.
    seen[Key(start)] = {0, 0, 0};
    open.push({weight * Distance(start), start});

    while (!open.empty() && seen.size() < maxNodes) {
        const Cells cells = open.top().cells;
        open.pop();
        const std::uint64_t key = Key(cells);
        if (Distance(cells) == 0) {
            std::vector<int> clicks;
            for (std::uint64_t at = key; seen[at].clicked != 0; at = seen[at].from)
                clicks.push_back(seen[at].clicked);
            std::reverse(clicks.begin(), clicks.end());
            return clicks;
        }
        const int gap = static_cast<int>(std::find(cells.begin(), cells.end(), 0) - cells.begin());
        const int steps = seen[key].steps + 1;
        // At the row's ends the sideways neighbour becomes -1 and is skipped; otherwise cell 3
        // would slide into cell 4, a row below.
        for (int next : {gap - 4, gap + 4, gap % 4 > 0 ? gap - 1 : -1, gap % 4 < 3 ? gap + 1 : -1}) {
            if (next < 0 || next >= 16)
                continue;
            Cells moved = cells;
            std::swap(moved[gap], moved[next]);
            const auto [it, fresh] = seen.try_emplace(Key(moved), Seen{steps, key, cells[next]});
            // A layout met again by a shorter way is queued again with its new priority.
            if (fresh || steps < it->second.steps) {
                it->second = {steps, key, cells[next]};
                open.push({steps + weight * Distance(moved), moved});
            }
        }
    }
    return std::nullopt;
}

} // namespace solver
