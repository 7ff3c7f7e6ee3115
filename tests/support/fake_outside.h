// The puzzle's outside world for tests: a clock the test advances, a counter it can
// freeze, and a record of every tile placed and every message shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fake {

inline std::int64_t clockMs = 0;
inline std::uint32_t counter = 0;
inline bool counterFrozen = false;
inline std::vector<int> placed;
inline std::vector<std::string> messages;
// Runs while the message box would be open, so a test can look at the game then.
inline std::function<void()> whileMessageOpen;

// Every test starts from a fresh program: sorted board, no game, fresh fakes.
void Reset();

} // namespace fake
