// Where a session bus address says the bus listens.
#include "app/session/sessionbus.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

// Checks which socket is read out of a session bus address, as text only and without connecting.
// Each row gives an address and the path and abstract name expected from it, and both are
// compared, so a name reported as the wrong kind fails too.
struct TAddress {
    const char* Name;
    const char* Address;
    const char* Path;
    const char* Abstract;
};

// Escapes are decoded after splitting: %2c and %3b become a comma and a semicolon inside the path,
// not separators.
const TAddress Addresses[] = {
    {"Path", "unix:path=/run/user/1000/bus", "/run/user/1000/bus", ""},
    {"AbstractWithGuid", "unix:abstract=/tmp/dbus-AbC,guid=0123abcd", "", "/tmp/dbus-AbC"},
    {"GuidFirst", "unix:guid=0123abcd,path=/tmp/bus", "/tmp/bus", ""},
    {"FirstOfSeveral", "unix:path=/tmp/first;unix:path=/tmp/second", "/tmp/first", ""},
    {"Escaped", "unix:path=/tmp/a%2cb%3bc", "/tmp/a,b;c", ""},
    {"Tcp", "tcp:host=localhost,port=4000", "", ""},
    {"Empty", "", "", ""},
};

class BusSockets : public testing::TestWithParam<TAddress> {};

TEST_P(BusSockets, ComeFromTheFirstAddress)
{
    const TAddress& a = GetParam();
    const TBusSocket socket = BusSocket(a.Address);
    EXPECT_EQ(socket.Path, QByteArray(a.Path));
    EXPECT_EQ(socket.Abstract, QByteArray(a.Abstract));
}

INSTANTIATE_TEST_SUITE_P(Addresses, BusSockets, testing::ValuesIn(Addresses), CaseName<TAddress>);

} // namespace
