// The hand-over message: what a second copy sends, and how the running copy reads what it gets.
#include "app/guard/handover.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Exactly as long as a token may be, so it still travels whole; the cases that append one more k
// are the first length to be refused. It stands above the tables because namespace-scope objects
// in one source file are initialised from top to bottom, and the tables copy it.
const std::string LongToken(MaxTokenSize, 'k');

// Received differs from Sent in the rows where a token is dropped on the way; an empty string
// there means that the token did not arrive.
struct TRoundTrip {
    const char* Name;
    THandOver Sent;
    THandOver Received;
};

// The printable edges are ! (0x21) and ~ (0x7e). The bytes just outside them, the space (0x20) and
// 0x7f, appear in the Space and NonAscii rows and cost the token its place.
const TRoundTrip RoundTrips[] = {
    {"NoTokens", {"", ""}, {"", ""}},
    {"Wayland", {"kwin-42_ab.c", ""}, {"kwin-42_ab.c", ""}},
    {"X11", {"", "host-1234-5_TIME98765"}, {"", "host-1234-5_TIME98765"}},
    {"Both", {"tok=en", "id=x"}, {"tok=en", "id=x"}},
    {"PrintableEdges", {"!", "~"}, {"!", "~"}},
    {"LongestTokens", {LongToken, LongToken}, {LongToken, LongToken}},
    // Tokens that cannot travel intact are left out rather than cut or escaped.
    {"TooLong", {LongToken + "k", "ok"}, {"", "ok"}},
    {"Space", {"a b", "ok"}, {"", "ok"}},
    {"Newline", {"ok", "a\nDESKTOP_STARTUP_ID=evil"}, {"ok", ""}},
    {"NonAscii", {"caf\xc3\xa9", "\x7f"}, {"", ""}},
};

class HandOverRoundTrip : public testing::TestWithParam<TRoundTrip> {};

// The status must be Complete even where a token was dropped: a bad token costs itself, neither
// the message nor the other token. In the TooLong row the second token still arrives as ok.
TEST_P(HandOverRoundTrip, ArrivesAsSent)
{
    const std::string message = FormatHandOver(GetParam().Sent);
    const THandOverParse parse = ParseHandOver(message);
    EXPECT_EQ(parse.Status, THandOverStatus::Complete);
    EXPECT_EQ(parse.Message, GetParam().Received);
}

INSTANTIATE_TEST_SUITE_P(Tokens, HandOverRoundTrip, testing::ValuesIn(RoundTrips), CaseName<TRoundTrip>);

// Cuts the message at each length from 0 up to one byte short of the whole. A stream may deliver
// any such piece first, so a prefix has to read as Incomplete; Malformed would condemn a sound
// message that is merely still arriving.
TEST(HandOverParse, EveryPartOfAMessageWaitsForTheRest)
{
    const std::string message = FormatHandOver({"token", "id"});
    for (std::size_t size = 0; size < message.size(); ++size)
        EXPECT_EQ(
            ParseHandOver(std::string_view(message).substr(0, size)).Status, THandOverStatus::Incomplete)
            << size;
}

struct TBadMessage {
    const char* Name;
    std::string Bytes;
};

// The well-formed message from which most of the bad ones depart by one detail. Like LongToken, it
// must be initialised before the table that uses it.
const std::string Valid = "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=a\nDESKTOP_STARTUP_ID=b\n\n";

// Neither row of MaxHandOverSize filler may count as Incomplete, or a peer could keep the reader
// waiting for an end that does not come. NulInToken needs the s suffix: built from a plain
// literal, the string would stop at the NUL and lose the rest of the message.
const TBadMessage BadMessages[] = {
    {"OnlyTheEnd", "\n\n"},
    {"OtherHeader", "QUINDLE-HANDOVER 2\nXDG_ACTIVATION_TOKEN=a\nDESKTOP_STARTUP_ID=b\n\n"},
    {"NoHeader", "XDG_ACTIVATION_TOKEN=a\nDESKTOP_STARTUP_ID=b\n\n"},
    {"KeysSwapped", "QUINDLE-HANDOVER 1\nDESKTOP_STARTUP_ID=b\nXDG_ACTIVATION_TOKEN=a\n\n"},
    {"KeyMissing", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=a\n\n"},
    {"KeyTwice",
        "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=a\nXDG_ACTIVATION_TOKEN=a\nDESKTOP_STARTUP_ID=b\n\n"},
    {"ExtraLine", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=a\nDESKTOP_STARTUP_ID=b\nX=1\n\n"},
    {"BytesAfterTheEnd", Valid + "Q"},
    {"TwoMessages", Valid + Valid},
    {"CarriageReturns", "QUINDLE-HANDOVER 1\r\nXDG_ACTIVATION_TOKEN=a\r\nDESKTOP_STARTUP_ID=b\r\n\n"},
    {"SpaceInToken", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=a b\nDESKTOP_STARTUP_ID=b\n\n"},
    {"NulInToken", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=a\0b\nDESKTOP_STARTUP_ID=b\n\n"s},
    {"TokenTooLong", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=" + LongToken + "k\nDESKTOP_STARTUP_ID=b\n\n"},
    {"EndlessWithoutEnd", std::string(MaxHandOverSize, 'x')},
    {"EndlessHeaderRepeated", "QUINDLE-HANDOVER 1\n" + std::string(MaxHandOverSize, '\n')},
};

class HandOverMalformed : public testing::TestWithParam<TBadMessage> {};

// Message must equal a default THandOver as well, so that tokens read before the fault was found,
// such as those ahead of the extra line, do not leak out with the Malformed status.
TEST_P(HandOverMalformed, IsDropped)
{
    const THandOverParse parse = ParseHandOver(GetParam().Bytes);
    EXPECT_EQ(parse.Status, THandOverStatus::Malformed);
    EXPECT_EQ(parse.Message, THandOver());
}

INSTANTIATE_TEST_SUITE_P(Bytes, HandOverMalformed, testing::ValuesIn(BadMessages), CaseName<TBadMessage>);

// An empty Time means that the id carries no usable time, which keeps it apart from a time of 0.
struct TLaunchTime {
    const char* Name;
    const char* StartupId;
    std::optional<std::uint32_t> Time;
};

// 4294967295 is the largest value 32 bits hold. One more must give no time at all, where wrapping
// round would give 0.
const TLaunchTime LaunchTimeCases[] = {
    {"Plain", "host-1234-5_TIME98765", 98765},
    {"LastMarkerCounts", "a_TIME1-b_TIME2", 2},
    {"Largest", "x_TIME4294967295", 4294967295U},
    {"TooLarge", "x_TIME4294967296", std::nullopt},
    {"NoDigits", "x_TIME", std::nullopt},
    {"NotOnlyDigits", "x_TIME12ab", std::nullopt},
    {"Signed", "x_TIME-1", std::nullopt},
    {"NoMarker", "x-1234", std::nullopt},
    {"Empty", "", std::nullopt},
};

class LaunchTimes : public testing::TestWithParam<TLaunchTime> {};

TEST_P(LaunchTimes, ComeFromTheEndOfTheStartupId)
{
    EXPECT_EQ(LaunchTime(GetParam().StartupId), GetParam().Time);
}

INSTANTIATE_TEST_SUITE_P(Ids, LaunchTimes, testing::ValuesIn(LaunchTimeCases), CaseName<TLaunchTime>);

} // namespace
