// The names a running copy claims: the display servers' keys, and the file names made of them
// with the application title.
#include "app/guard/instancename.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// This machine as the tables see it: its name, its hosts file and its addresses.
const TThisMachine Machine{
    "quindle-host",
    "127.0.0.1 localhost\n"
    "127.0.1.1\tquindle-host.example quindle-host # the machine's own\n"
    "::1 ip6-localhost ip6-loopback\n"
    "192.0.2.7 lan-name.example\n"
    "203.0.113.9 far.example\n"
    "# 127.0.0.1 commented.example\n",
    {"127.0.0.1", "::1", "192.0.2.7", "2001:db8::7"},
};

// Key takes one of three shapes: x11:number for a server on this machine, x11:host:number for one
// elsewhere, and x11-name: followed by the untouched text when the display name cannot be parsed.
struct TX11Name {
    const char* Name;
    const char* Display;
    const char* Key;
};

const TX11Name X11Names[] = {
    // One server, this machine's display 120, however it is named.
    {"Plain", ":120", "x11:120"},
    {"Screen", ":120.1", "x11:120"},
    {"LeadingZero", ":0120", "x11:120"},
    {"Plus", ":+120", "x11:120"},
    {"UnixHost", "unix:120", "x11:120"},
    {"UnixProtocol", "unix/:120", "x11:120"},
    {"UnixProtocolAndHost", "unix/unix:120", "x11:120"},
    {"UnixProtocolAnyHost", "unix/far.example:120", "x11:120"},
    {"Localhost", "localhost:120", "x11:120"},
    {"LocalhostCapitals", "LocalHost:120.0", "x11:120"},
    {"LoopbackAddress", "127.0.0.1:120", "x11:120"},
    {"OtherLoopbackAddress", "127.0.1.1:120", "x11:120"},
    {"TcpLocalhost", "tcp/localhost:120", "x11:120"},
    {"InetLoopback", "inet/127.0.0.1:120", "x11:120"},
    {"Inet6Loopback", "inet6/::1:120", "x11:120"},
    {"MappedLoopback", "::ffff:127.0.0.1:120", "x11:120"},
    {"OwnName", "quindle-host:120", "x11:120"},
    {"OwnNameCapitals", "Quindle-Host:120", "x11:120"},
    {"OwnNameInHosts", "quindle-host.example:120", "x11:120"},
    {"LoopbackNameInHosts", "ip6-loopback:120", "x11:120"},
    {"OwnAddress", "192.0.2.7:120", "x11:120"},
    {"OwnAddressByName", "lan-name.example:120", "x11:120"},
    {"OwnIpv6Address", "2001:DB8:0::7:120", "x11:120"},
    // Other servers.
    {"OtherNumber", ":121", "x11:121"},
    {"OtherHost", "host.example:120", "x11:host.example:120"},
    {"OtherHostCapitals", "tcp/Host.Example:120.0", "x11:host.example:120"},
    {"OtherAddress", "198.51.100.1:120", "x11:198.51.100.1:120"},
    {"HostsGiveAnotherAddress", "far.example:120", "x11:far.example:120"},
    {"CommentedOutOfHosts", "commented.example:120", "x11:commented.example:120"},
    {"OwnNameLonger", "quindle-hostx:120", "x11:quindle-hostx:120"},
    // Not display names: only the same spelling meets.
    {"NoNumber", "quindle-no-x-server", "x11-name:quindle-no-x-server"},
    {"EmptyNumber", ":", "x11-name::"},
    {"NotANumber", ":x", "x11-name::x"},
    {"AfterTheNumber", ":120x", "x11-name::120x"},
    {"EmptyScreen", ":120.", "x11-name::120."},
    {"AfterTheScreen", ":120.1x", "x11-name::120.1x"},
};

class X11ServerKeys : public testing::TestWithParam<TX11Name> {};

// The machine is passed in as a fixed description, so the expected keys do not depend on the name,
// hosts file or network of the computer that runs the tests.
TEST_P(X11ServerKeys, NameTheServerNotTheSpelling)
{
    EXPECT_EQ(X11ServerKey(GetParam().Display, Machine), QString::fromUtf8(GetParam().Key));
}

INSTANTIATE_TEST_SUITE_P(Displays, X11ServerKeys, testing::ValuesIn(X11Names), CaseName<TX11Name>);

// Here the real machine is read, so the checks keep to what holds on an ordinary Linux host. The
// name ending in .invalid belongs to a reserved domain and so cannot be some real host's.
TEST(ThisMachine, ItsOwnNameAndLoopbackAreItWithoutANameServer)
{
    const TThisMachine machine = ReadThisMachine();
    ASSERT_FALSE(machine.Name.empty());
    EXPECT_TRUE(IsThisMachine(machine.Name, machine));
    EXPECT_TRUE(IsThisMachine("localhost", machine));
    EXPECT_TRUE(IsThisMachine("127.0.0.1", machine));
    EXPECT_NE(
        std::find(machine.Addresses.begin(), machine.Addresses.end(), "127.0.0.1"), machine.Addresses.end());
    // A name no hosts file holds is another host's: nobody is asked.
    EXPECT_FALSE(IsThisMachine("quindle-nowhere.invalid", machine));
    EXPECT_FALSE(IsThisMachine("", machine));
}

// A runtime directory with a socket in it, and other names for that socket.
class WaylandSockets : public testing::Test {
protected:
    // The runtime directory is made one level below the temporary one, which leaves room beside it
    // for a symbolic link to it. The second socket is there to show that different sockets get
    // different keys. The descriptors are kept so that both stay listening during the test.
    void SetUp() override
    {
        ASSERT_TRUE(Temporary.isValid());
        Dir = QFile::encodeName(Temporary.path()) + "/runtime";
        ASSERT_EQ(mkdir(Dir.constData(), 0700), 0);
        QString error;
        for (const char* name : {"/sock", "/other"}) {
            Listeners.push_back(ListenLocal(Dir + name, error));
            ASSERT_GE(Listeners.back(), 0) << error.toStdString();
        }
    }

    // Runs before the fixture's members are destroyed, so the listeners are closed while their
    // directory still exists; Temporary then removes it.
    void TearDown() override
    {
        for (const int fd : Listeners)
            CloseLocal(fd);
    }

    // Owns the directory on disk: all that the tests put below it goes when this member is
    // destroyed.
    QTemporaryDir Temporary;
    QByteArray Dir;
    std::vector<int> Listeners;
};

TEST_F(WaylandSockets, EveryPathToTheSocketIsOneKey)
{
    // The reference key, from the plainest spelling; the aliases below are compared with it. It
    // must hold a value, or two failed look-ups would compare equal and the test would prove
    // nothing.
    const std::optional<QString> key = WaylandServerKey("sock", Dir);
    ASSERT_TRUE(key.has_value());
    ASSERT_EQ(
        symlink(Dir.constData(), QFile::encodeName(Temporary.path() + QStringLiteral("/link")).constData()),
        0);
    // The directory's own last part, here runtime. With it ../runtime/sock steps out of the
    // directory and back in, ending at the same socket.
    const QByteArray base = Dir.mid(Dir.lastIndexOf('/') + 1);
    const QByteArray link = QFile::encodeName(Temporary.path()) + "/link";
    // Pairs of display name and runtime directory. An absolute display name needs no directory, as
    // the row with an empty one shows. The rows through the link need the path resolved on disk;
    // tidying up slashes and dots in the text would not make them equal.
    const std::pair<QByteArray, QByteArray> aliases[] = {
        {Dir + "/sock", Dir},
        {Dir + "/sock", {}},
        {Dir + "//sock", Dir},
        {Dir + "/./sock", Dir},
        {"../" + base + "/sock", Dir},
        {"./sock", Dir},
        {"sock", Dir + "/"},
        {"sock", link},
        {link + "/sock", Dir},
    };
    for (const auto& [display, runtimeDir] : aliases)
        EXPECT_EQ(WaylandServerKey(display, runtimeDir), key)
            << display.toStdString() << " in " << runtimeDir.toStdString();

    // Guards against a key that ignores the socket. The next check is needed too, because an empty
    // result would also differ from the key.
    EXPECT_NE(WaylandServerKey("other", Dir), key);
    EXPECT_TRUE(WaylandServerKey("other", Dir).has_value());
}

// The four names give no key for different reasons: nothing there, a regular file, no name while
// wayland-0 does not exist yet, and a directory.
TEST_F(WaylandSockets, NoSocketNoKey)
{
    QFile file(QFile::decodeName(Dir + "/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QByteArray& display : {QByteArray("missing"), QByteArray("file"), QByteArray(), Dir})
        EXPECT_FALSE(WaylandServerKey(display, Dir).has_value()) << display.toStdString();
    EXPECT_FALSE(WaylandServerKey("sock", {}).has_value()) << "a bare name without a runtime directory";
    // Renaming leaves the listener bound to the same socket file, so the default name now leads to
    // a live socket; the same empty name found nothing in the loop above.
    ASSERT_EQ(rename((Dir + "/sock").constData(), (Dir + "/wayland-0").constData()), 0);
    EXPECT_TRUE(WaylandServerKey({}, Dir).has_value()) << "wayland-0 when none is named";
}

// The keys a copy claims, by the platform it runs on and the displays its session names.
TEST_F(WaylandSockets, ANativeCopyAndOneThroughXWaylandClaimTheSameKeys)
{
    // The order matters, since lists compare element by element: the Wayland key comes first, then
    // the X11 key, whichever platform the copy runs on.
    const QStringList both{*WaylandServerKey("sock", Dir), QStringLiteral("x11:120")};
    // Qt connected to -display :0120 on X11, DISPLAY saying otherwise.
    EXPECT_EQ(SessionKeys(QStringLiteral("xcb"), ":0120", ":7", "sock", Dir, Machine), both);
    // On Wayland, Qt has no X connection to name, so the X11 key comes from DISPLAY. Both displays
    // are spelt differently from the case above, and the keys still agree.
    EXPECT_EQ(SessionKeys(QStringLiteral("wayland"), {}, "unix:120", Dir + "//sock", Dir, Machine), both);

    // Without a usable Wayland socket a copy on X11 claims its X server alone; a missing socket
    // must not add a key or make the call fail.
    const QStringList x11Only{QStringLiteral("x11:120")};
    EXPECT_EQ(SessionKeys(QStringLiteral("xcb"), ":120", ":120", {}, Dir, Machine), x11Only);
    EXPECT_EQ(SessionKeys(QStringLiteral("xcb"), ":120", ":120", "missing", Dir, Machine), x11Only)
        << "a Wayland display that is not there";
    EXPECT_EQ(
        SessionKeys(QStringLiteral("wayland"), {}, {}, "sock", Dir, Machine), QStringList{both.front()});
    // With neither a socket nor a DISPLAY, the platform's name serves as the key, so the list is
    // not empty and there is still something to claim.
    EXPECT_EQ(SessionKeys(QStringLiteral("wayland"), {}, {}, "missing", Dir, Machine),
        QStringList{QStringLiteral("wayland")});
    // Displays named in the environment are ignored on a platform that is connected to neither of
    // them.
    EXPECT_EQ(SessionKeys(QStringLiteral("offscreen"), ":120", ":120", "sock", Dir, Machine),
        QStringList{QStringLiteral("offscreen")});
}

// ReadablePart is what should remain of the title at the front of the file name, ahead of the
// hyphen and the digest.
struct TTitle {
    const char* Name;
    QString Title;
    QString ReadablePart;
};

// Dots, slashes, spaces and non-ASCII letters fall out, so a title cannot lead to another
// directory. The readable part stops at 32 characters: 300 letters leave 32.
const TTitle Titles[] = {
    {"Plain", QStringLiteral("Quindle"), QStringLiteral("Quindle")},
    {"Spaces", QStringLiteral("Quindle Beside"), QStringLiteral("QuindleBeside")},
    {"PathLike", QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd")},
    {"NonAscii", QStringLiteral("Qu\u00efndle \u65e5"), QStringLiteral("Qundle")},
    {"Empty", QString(), QString()},
    {"Long", QString(300, QLatin1Char('q')), QString(32, QLatin1Char('q'))},
};

class InstanceNames : public testing::TestWithParam<TTitle> {};

// The rest after the readable part must be exactly a hyphen and 16 hex digits, so a stray
// character kept from the title fails the match. The longest name in the table is thus 32 + 1 + 16
// = 49 characters, and an empty title still gives a usable name of 17.
TEST_P(InstanceNames, AreSafeFileNames)
{
    const QString name = InstanceName(GetParam().Title, QStringLiteral("x11:0"));
    static const QRegularExpression digest(QStringLiteral("^-[0-9a-f]{16}$"));
    EXPECT_TRUE(name.startsWith(GetParam().ReadablePart)) << name.toStdString();
    EXPECT_TRUE(digest.match(name.mid(GetParam().ReadablePart.size())).hasMatch()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Titles, InstanceNames, testing::ValuesIn(Titles), CaseName<TTitle>);

// The display shows up in a name through the digest alone, so x11:0 and x11:1 under one title can
// differ nowhere else. The title's case counts as well.
TEST(InstanceName, AnotherTitleOrDisplayDoesNotMeet)
{
    const QString name = InstanceName(QStringLiteral("Quindle"), QStringLiteral("x11:0"));
    EXPECT_NE(name, InstanceName(QStringLiteral("quindle"), QStringLiteral("x11:0")));
    EXPECT_NE(name, InstanceName(QStringLiteral("Quindle!"), QStringLiteral("x11:0")));
    EXPECT_NE(name, InstanceName(QStringLiteral("Quindle"), QStringLiteral("x11:1")));
    EXPECT_NE(name, InstanceName(QStringLiteral("Quindle"), QStringLiteral("wayland:wayland-0")));
    // The title and the display are kept apart: moving a character from one to the other
    // does not give the same name.
    EXPECT_NE(InstanceName(QStringLiteral("ab"), QStringLiteral("c")),
        InstanceName(QStringLiteral("a"), QStringLiteral("bc")));
}

// The cut is pinned from both sides: characters after the 255th change nothing, while the 255th
// itself does. The readable parts are the same 32 letters throughout, so the difference has to
// come from the digest.
TEST(InstanceName, OnlyTheFirst255CharactersOfTheTitleCount)
{
    const QString title(255, QLatin1Char('t'));
    EXPECT_EQ(InstanceName(title, QStringLiteral("x11:0")),
        InstanceName(title + QStringLiteral("more"), QStringLiteral("x11:0")));
    EXPECT_NE(
        InstanceName(title.left(254), QStringLiteral("x11:0")), InstanceName(title, QStringLiteral("x11:0")));
}

} // namespace
