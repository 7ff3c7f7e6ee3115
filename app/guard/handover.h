// The message a second copy sends to the running one, and its reader.
//
// Standard C++ only, a pure function of the bytes received, so it can be tested and fuzzed
// without a socket or an event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a second copy passes on: the tokens its launcher gave it, so that the running copy
// may take the focus under focus-stealing prevention. Either may be empty.
struct THandOver {
    std::string ActivationToken; // XDG_ACTIVATION_TOKEN (Wayland)
    std::string StartupId; // DESKTOP_STARTUP_ID (X11 startup notification)

    bool operator==(const THandOver&) const = default;
};

// No message is longer than this; a longer stream is malformed.
inline constexpr std::size_t MaxHandOverSize = 1024;
// The longest token passed on.
inline constexpr std::size_t MaxTokenSize = 255;

// The running copy's answer once it has taken a message.
inline constexpr std::string_view HandOverAnswer = "OK\n";

enum class THandOverStatus {
    Incomplete, // a message may still be on its way
    Malformed, // drop the peer
    Complete,
};

struct THandOverParse {
    THandOverStatus Status = THandOverStatus::Incomplete;
    THandOver Message;
};

// Whether a token travels in a message as it is: at most MaxTokenSize bytes, each printable
// ASCII other than the space, as launchers make them, so no token can end its line of the
// message. Any other token is left out of a message rather than cut or escaped, and a message
// that carries one is refused.
bool IsToken(std::string_view token);

// The message for HandOver; a token that could not be sent intact is left out.
std::string FormatHandOver(const THandOver& handOver);

// Reads everything received so far from one peer.
THandOverParse ParseHandOver(std::string_view bytes);

// The X server time of the user's action that launched a copy, which its X11 startup id
// carries after "_TIME"; none when the id has no such time.
std::optional<std::uint32_t> LaunchTime(std::string_view startupId);
