// What the puzzle needs from whoever shows it. The window defines these functions; the
// tests define fakes of their own.
#pragma once

#include <cstdint>
#include <string>

namespace puzzle {

// Moves tile n's control to the place of its cell, Positions[n].
void PlaceTile(int tile);

// Shows the text in a modal message box and returns when the player has closed it.
void ShowMessage(const std::string& text);

// Milliseconds from a clock that never runs backwards.
std::int64_t TickCount();

// The low 32 bits of a high-resolution counter; seeds the shuffle.
std::uint32_t PerformanceCounter();

} // namespace puzzle
