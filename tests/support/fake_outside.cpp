#include "tests/support/fake_outside.h"

#include "game/outside.h"
#include "game/puzzle.h"

namespace fake {

namespace {

// A running counter moves on by an odd step at every read, as a fast clock would.
std::uint32_t ReadCounter()
{
    const std::uint32_t now = counter;
    if (!counterFrozen)
        counter += 2'654'435'761u;
    return now;
}

} // namespace

void Reset()
{
    clockMs = 1'000'000;
    counter = 12345;
    counterFrozen = false;
    placed.clear();
    messages.clear();
    whileMessageOpen = nullptr;
    puzzle::Serve({
        .PlaceTile = [](int tile) { placed.push_back(tile); },
        .ShowMessage =
            [](const std::string& text) {
                messages.push_back(text);
                if (whileMessageOpen)
                    whileMessageOpen();
            },
        .TickCount = [] { return clockMs; },
        .PerformanceCounter = ReadCounter,
    });
    puzzle::InitGame();
}

} // namespace fake
