// What the puzzle needs from whoever shows it. The window serves these operations; the tests
// serve fakes of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace puzzle {

struct TOutside {
    // Moves tile n's control to the place of its cell, Positions[n].
    std::function<void(int tile)> PlaceTile;
    // Shows the text in a modal message box and returns when the player has closed it.
    std::function<void(const std::string& text)> ShowMessage;
    // Milliseconds from a clock that never runs backwards.
    std::function<std::int64_t()> TickCount;
    // The low 32 bits of a high-resolution counter; seeds the shuffle.
    std::function<std::uint32_t()> PerformanceCounter;
};

// From now on the puzzle reaches the outside through these operations, and these alone.
void Serve(TOutside outside);

} // namespace puzzle
