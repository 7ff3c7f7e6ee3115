/*
 * Writes and reads the short text that carries two launch tokens between copies. FormatHandOver
 * and ParseHandOver share the same header, keys and ending, so a change in the layout must be made
 * in both. The reader is given all that has arrived each time and keeps nothing between calls.
 * LaunchTime stands apart and takes a time out of a startup id.
 */
#include "app/guard/handover.h"

#include <algorithm>
#include <charconv>

namespace {

// Line by line, always in this order, ended by an empty line:
//   QUINDLE-HANDOVER 1
//   XDG_ACTIVATION_TOKEN=<token>
//   DESKTOP_STARTUP_ID=<id>
constexpr std::string_view Header = "QUINDLE-HANDOVER 1\n";
constexpr std::string_view ActivationKey = "XDG_ACTIVATION_TOKEN=";
constexpr std::string_view StartupKey = "DESKTOP_STARTUP_ID=";
constexpr std::string_view End = "\n\n";

std::string_view Sendable(std::string_view token)
{
    return IsToken(token) ? token : std::string_view();
}

// Takes "<key><token>\n" from the front of rest.
bool TakeLine(std::string_view& rest, std::string_view key, std::string& token)
{
    if (!rest.starts_with(key))
        return false;
    rest.remove_prefix(key.size());
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos || !IsToken(rest.substr(0, end)))
        return false;
    token = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

} // namespace

bool IsToken(std::string_view token)
{
    return token.size() <= MaxTokenSize
        && std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c <= '~'; });
}

std::string FormatHandOver(const THandOver& handOver)
{
    std::string message(Header);
    message += ActivationKey;
    message += Sendable(handOver.ActivationToken);
    message += '\n';
    message += StartupKey;
    message += Sendable(handOver.StartupId);
    message += End;
    return message;
}

THandOverParse ParseHandOver(std::string_view bytes)
{
    THandOverParse result;
    const std::size_t end = bytes.find(End);
    if (end == std::string_view::npos) {
        // The longest message FormatHandOver makes is 572 bytes: 59 for the header and keys, 510
        // for two full tokens and 3 newlines.
        if (bytes.size() >= MaxHandOverSize)
            result.Status = THandOverStatus::Malformed;
        return result;
    }
    // One message per connection, and nothing after it.
    result.Status = THandOverStatus::Malformed;
    if (end + End.size() != bytes.size())
        return result;
    // One newline of the ending stays, as TakeLine needs it to close the startup id's line.
    std::string_view rest = bytes.substr(0, end + 1);
    if (!rest.starts_with(Header))
        return result;
    rest.remove_prefix(Header.size());
    if (!TakeLine(rest, ActivationKey, result.Message.ActivationToken)
        || !TakeLine(rest, StartupKey, result.Message.StartupId) || !rest.empty()) {
        // The first token may already be stored when the second line fails.
        result.Message = {};
        return result;
    }
    result.Status = THandOverStatus::Complete;
    return result;
}

std::optional<std::uint32_t> LaunchTime(std::string_view startupId)
{
    constexpr std::string_view Marker = "_TIME";
    const std::size_t at = startupId.rfind(Marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = startupId.substr(at + Marker.size());
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    // The digits must reach the end and fit 32 bits: "x_TIME42" gives 42, while "x_TIME42a" and
    // "x_TIME4294967296" give none.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return time;
}
