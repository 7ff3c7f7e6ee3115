#include "fake_outside.h"

#include "outside.h"
#include "puzzle.h"

namespace fake {

void Reset()
{
    clockMs = 1'000'000;
    counter = 12345;
    counterFrozen = false;
    placed.clear();
    messages.clear();
    whileMessageOpen = nullptr;
    puzzle::InitGame();
}

} // namespace fake

namespace puzzle {

void PlaceTile(int tile)
{
    fake::placed.push_back(tile);
}

void ShowMessage(const std::string& text)
{
    fake::messages.push_back(text);
    if (fake::whileMessageOpen)
        fake::whileMessageOpen();
}

std::int64_t TickCount()
{
    return fake::clockMs;
}

// A running counter moves on by an odd step at every read, as a fast clock would.
std::uint32_t PerformanceCounter()
{
    const std::uint32_t now = fake::counter;
    if (!fake::counterFrozen)
        fake::counter += 2'654'435'761u;
    return now;
}

} // namespace puzzle
