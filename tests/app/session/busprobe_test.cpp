// The bus probe: the addresses a client tries, in its order, and the whole handshake with
// the first that takes the connection, against peers that answer, answer in part, answer
// garbage or say nothing.
#include "app/session/busprobe.h"

#include "tests/app/session/fakepeer.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Checks the bus probe with three tables: how an address list is split up, which verdict a peer
// earns, and what becomes of a method call sent along with the handshake. The peer tests start a
// TFakePeer, build an address that leads to it and give a TBusProbe that address, the user id and
// a deadline. The peer has to exist first, since its path or port goes into the address, and it
// stays alive until the verdict is read.
struct TAddressCase {
    const char* Name;
    const char* Text;
    std::vector<TBusAddress> Expected;
};

void PrintTo(const TAddressCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Semicolons part the addresses and empty entries are dropped; within one, the transport ends at
// the colon and commas part the keys. Escapes are decoded only after the splitting, so "a%2cb%3bc"
// stays one value and becomes "a,b;c". A lone entry with no transport, or with a key that has no
// value, yields no address.
const TAddressCase AddressCases[] = {
    {"Path", "unix:path=/run/user/1000/bus", {{"unix", {{"path", "/run/user/1000/bus"}}}}},
    {"AbstractWithGuid",
        "unix:abstract=/tmp/dbus-AbC,guid=0123abcd",
        {{"unix", {{"abstract", "/tmp/dbus-AbC"}, {"guid", "0123abcd"}}}}},
    {"Several",
        "unix:path=/tmp/first;;tcp:host=localhost,port=4000;",
        {{"unix", {{"path", "/tmp/first"}}}, {"tcp", {{"host", "localhost"}, {"port", "4000"}}}}},
    {"Escaped", "unix:path=/tmp/a%2cb%3bc", {{"unix", {{"path", "/tmp/a,b;c"}}}}},
    {"NoKeys", "autolaunch:", {{"autolaunch", {}}}},
    {"NoTransport", ":path=/x", {}},
    {"KeyWithoutValue", "unix:path", {}},
    {"Empty", "", {}},
};

class BusAddressLists : public testing::TestWithParam<TAddressCase> {};

// Vectors are compared element by element, so a wrong order fails as surely as a wrong value.
TEST_P(BusAddressLists, AreReadInOrder)
{
    EXPECT_EQ(BusAddresses(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, BusAddressLists, testing::ValuesIn(AddressCases), CaseName<TAddressCase>);

// A deadline short enough for a test, long enough for a peer in the same process.
constexpr int DeadlineMs = 300;

// Abstract names have no file and are shared between processes, so the process id keeps test runs
// going on at the same time apart. The name is the same on each call in a process, as the peer and
// the address built for it need.
std::string AbstractName()
{
    return "quindle-test-bus-" + std::to_string(getpid());
}

struct TPeerCase {
    const char* Name;
    TFakeKind Kind;
    TFakePeer::TWhere Where;
    // The address list, with @ for the peer's address.
    const char* Addresses;
    TBusAnswer Expected;
};

void PrintTo(const TPeerCase& c, std::ostream* os)
{
    *os << c.Name;
}

using enum TFakeKind;
using TWhere = TFakePeer::TWhere;

// Silent means that a peer took the connection but the handshake was never completed, Unreached
// that nobody took it. Unprobed is the verdict on reaching a transport the probe does not try:
// "unixexec:...;@" ends there even though a live bus follows. In LiveFirst the first address takes
// the connection, so the unixexec entry behind it does not count.
const TPeerCase PeerCases[] = {
    {"LiveBus", Bus, TWhere::Path, "@", TBusAnswer::Answers},
    {"LiveAbstract", Bus, TWhere::Abstract, "@", TBusAnswer::Answers},
    {"SilentAbstract", Silent, TWhere::Abstract, "@", TBusAnswer::Silent},
    {"SilentPath", Silent, TWhere::Path, "@", TBusAnswer::Silent},
    {"AuthenticationOnly", AuthOnly, TWhere::Path, "@", TBusAnswer::Silent},
    {"Garbage", Garbage, TWhere::Path, "@", TBusAnswer::Silent},
    {"Rejecting", Rejecting, TWhere::Path, "@", TBusAnswer::Silent},
    {"Piecemeal", Piecemeal, TWhere::Path, "@", TBusAnswer::Answers},
    {"SilentTcp", Silent, TWhere::Tcp, "@", TBusAnswer::Silent},
    {"LiveTcp", Bus, TWhere::Tcp, "@", TBusAnswer::Answers},
    {"NobodyFirst", Silent, TWhere::Path, "unix:path=/nonexistent/bus;@", TBusAnswer::Silent},
    {"LiveFirst",
        Bus,
        TWhere::Path,
        "@;unix:path=/nonexistent/bus;unixexec:path=/bin/true",
        TBusAnswer::Answers},
    {"RunsAProgram", Bus, TWhere::Path, "unixexec:path=/bin/true;@", TBusAnswer::Unprobed},
    {"NobodyThenAProgram",
        Bus,
        TWhere::Path,
        "unix:path=/nonexistent/bus;unixexec:path=/bin/true",
        TBusAnswer::Unprobed},
    {"NonceFile",
        Bus,
        TWhere::Path,
        "nonce-tcp:host=127.0.0.1,port=1,noncefile=/tmp/x",
        TBusAnswer::Unprobed},
    {"Nobody",
        Bus,
        TWhere::Path,
        "unix:path=/nonexistent/bus;unix:abstract=quindle-nobody",
        TBusAnswer::Unreached},
};

class BusPeers : public testing::TestWithParam<TPeerCase> {};

TEST_P(BusPeers, AnswerOrAreToldApart)
{
    const TPeerCase& c = GetParam();
    // The name is passed in every case, though only the abstract address below makes use of it.
    const TFakePeer peer(c.Kind, c.Where, AbstractName());
    const std::string own = c.Where == TWhere::Path ? "unix:path=" + peer.Path()
        : c.Where == TWhere::Abstract               ? "unix:abstract=" + AbstractName()
                                      : "tcp:host=127.0.0.1,port=" + std::to_string(peer.Port());
    std::string addresses = c.Addresses;
    // Rows without @, such as Nobody, keep their list as it stands, so the peer that was started
    // is not in it.
    if (const std::size_t at = addresses.find('@'); at != std::string::npos)
        addresses.replace(at, 1, own);
    // The deadline starts to run as it is built here, so one allowance of 300 ms covers the whole
    // list and not each address.
    EXPECT_EQ(TBusProbe(addresses, getuid(), QDeadlineTimer(DeadlineMs)).Answer(), c.Expected) << addresses;
}

INSTANTIATE_TEST_SUITE_P(Peers, BusPeers, testing::ValuesIn(PeerCases), CaseName<TPeerCase>);

// The call sent with the handshake, here for the accessibility bus's address as start-up
// makes it, and its reply told apart from the reply to Hello.
struct TCallCase {
    const char* Name;
    TFakeKind Kind;
    const char* Given; // what the peer answers the call with: "" never, "!" an error
    TBusAnswer Expected;
    // An error reply gives an empty string, while no reply at all gives nothing; the two must not
    // be confused.
    std::optional<std::string> Reply;
};

void PrintTo(const TCallCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The verdict does not depend on the call: in NeverSay the bus still Answers, only without a
// reply. With Reversed the call's reply comes first, so replies cannot be told apart by their
// order of arrival. A peer that never gets past authentication leaves both the verdict Silent and
// the reply unset.
const TCallCase CallCases[] = {
    {"GiveTheAccessibilityBusAddress",
        Bus,
        "unix:path=/run/a11y",
        TBusAnswer::Answers,
        "unix:path=/run/a11y"},
    {"AnswerWithAnError", Bus, "!", TBusAnswer::Answers, ""},
    {"NeverSay", Bus, "", TBusAnswer::Answers, std::nullopt},
    {"AnswerTheCallFirst", Reversed, "unix:path=/run/a11y", TBusAnswer::Answers, "unix:path=/run/a11y"},
    {"AnswerInPieces", Piecemeal, "unix:path=/run/a11y", TBusAnswer::Answers, "unix:path=/run/a11y"},
    {"RejectTheAuthentication", Rejecting, "unix:path=/run/a11y", TBusAnswer::Silent, std::nullopt},
    {"AnswerTheAuthenticationOnly", AuthOnly, "unix:path=/run/a11y", TBusAnswer::Silent, std::nullopt},
};

class BusCalls : public testing::TestWithParam<TCallCase> {};

TEST_P(BusCalls, AreAnsweredWithTheHandshake)
{
    const TCallCase& c = GetParam();
    const TFakePeer peer(c.Kind, TWhere::Path, {}, c.Given);
    // The name org.a11y.Bus stands twice because the service and its interface share it.
    const TBusProbe bus("unix:path=" + peer.Path(),
        getuid(),
        QDeadlineTimer(DeadlineMs),
        TBusCall{"org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"});
    EXPECT_EQ(bus.Answer(), c.Expected);
    EXPECT_EQ(bus.Reply(), c.Reply);
}

INSTANTIATE_TEST_SUITE_P(Calls, BusCalls, testing::ValuesIn(CallCases), CaseName<TCallCase>);

} // namespace
