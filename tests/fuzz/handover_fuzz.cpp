// The hand-over reader, and the reader of the launch time in a startup id that a peer passes
// on, on arbitrary bytes: they must never crash or read past what they were given, and their
// verdicts must hold together.
#include "app/guard/handover.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Expect(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const THandOverParse parse = ParseHandOver(bytes);
    switch (parse.Status) {
    case THandOverStatus::Incomplete:
        // The running copy keeps reading only while the message may still fit.
        Expect(bytes.size() < MaxHandOverSize && parse.Message == THandOver());
        break;
    case THandOverStatus::Malformed:
        Expect(parse.Message == THandOver());
        break;
    case THandOverStatus::Complete:
        // A message has one spelling, and every part of it that arrives first is awaited.
        Expect(bytes.size() <= MaxHandOverSize);
        Expect(IsToken(parse.Message.ActivationToken) && IsToken(parse.Message.StartupId));
        Expect(FormatHandOver(parse.Message) == bytes);
        for (std::size_t length = 0; length < bytes.size(); ++length)
            Expect(ParseHandOver(bytes.substr(0, length)).Status == THandOverStatus::Incomplete);
        break;
    }

    // The same bytes as the two tokens a second copy was given, split at the first NUL: what
    // it sends always reads back, with the tokens that could not go intact left out.
    const std::size_t split = std::min(bytes.find('\0'), bytes.size());
    THandOver sent{std::string(bytes.substr(0, split)), std::string(bytes.substr(std::min(split + 1, size)))};
    const THandOverParse received = ParseHandOver(FormatHandOver(sent));
    Expect(received.Status == THandOverStatus::Complete);
    if (!IsToken(sent.ActivationToken))
        sent.ActivationToken.clear();
    if (!IsToken(sent.StartupId))
        sent.StartupId.clear();
    Expect(received.Message == sent);

    // The same bytes as a startup id: a launch time is read only from digits after the last
    // "_TIME".
    if (LaunchTime(bytes)) {
        const std::size_t at = bytes.rfind("_TIME");
        Expect(at != std::string_view::npos);
        const std::string_view digits = bytes.substr(at + 5);
        Expect(!digits.empty()
            && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
    }
    return 0;
}
