// The name a running copy claims, from the application title and the display.
#include "app/guard/instancename.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

struct TDisplay {
    const char* Name;
    const char* Platform;
    const char* X11;
    const char* Wayland;
    const char* Expected;
};

const TDisplay Displays[] = {
    {"X11", "xcb", ":0", "", "x11::0"},
    {"X11Screen", "xcb", ":0.1", "", "x11::0"},
    {"X11UnixHost", "xcb", "unix:0", "", "x11::0"},
    {"X11UnixHostScreen", "xcb", "unix:0.0", "", "x11::0"},
    {"X11UnixProtocol", "xcb", "unix/:0", "", "x11::0"},
    {"X11LocalhostBesideWayland", "xcb", "localhost:10.0", "wayland-0", "x11:localhost:10"},
    {"X11Remote", "xcb", "host.example:1", "", "x11:host.example:1"},
    {"X11RemoteScreen", "xcb", "host.example:1.2", "", "x11:host.example:1"},
    {"WaylandBesideX11", "wayland", ":0", "wayland-1", "wayland:/run/user/1000/wayland-1"},
    {"WaylandDefault", "wayland", "", "", "wayland:/run/user/1000/wayland-0"},
    {"WaylandAbsolute", "wayland", "", "/run/user/1000/wayland-0", "wayland:/run/user/1000/wayland-0"},
    {"WaylandElsewhere", "wayland", "", "/tmp/elsewhere/wayland-2", "wayland:/tmp/elsewhere/wayland-2"},
    {"Offscreen", "offscreen", ":0", "wayland-0", "offscreen"},
};

class DisplayNames : public testing::TestWithParam<TDisplay> {};

TEST_P(DisplayNames, NameTheDesktop)
{
    const TDisplay& d = GetParam();
    EXPECT_EQ(DisplayName(QString::fromUtf8(d.Platform),
                  QString::fromUtf8(d.X11),
                  QString::fromUtf8(d.Wayland),
                  QStringLiteral("/run/user/1000")),
        QString::fromUtf8(d.Expected));
}

INSTANTIATE_TEST_SUITE_P(Platforms, DisplayNames, testing::ValuesIn(Displays), CaseName<TDisplay>);

struct TTitle {
    const char* Name;
    QString Title;
    QString ReadablePart;
};

const TTitle Titles[] = {
    {"Plain", QStringLiteral("Quindle"), QStringLiteral("Quindle")},
    {"Spaces", QStringLiteral("Quindle Beside"), QStringLiteral("QuindleBeside")},
    {"PathLike", QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd")},
    {"NonAscii", QStringLiteral("Qu\u00efndle \u65e5"), QStringLiteral("Qundle")},
    {"Empty", QString(), QString()},
    {"Long", QString(300, QLatin1Char('q')), QString(32, QLatin1Char('q'))},
};

class InstanceNames : public testing::TestWithParam<TTitle> {};

TEST_P(InstanceNames, AreSafeFileNames)
{
    const QString name = InstanceName(GetParam().Title, QStringLiteral("x11::0"));
    static const QRegularExpression digest(QStringLiteral("^-[0-9a-f]{16}$"));
    EXPECT_TRUE(name.startsWith(GetParam().ReadablePart)) << name.toStdString();
    EXPECT_TRUE(digest.match(name.mid(GetParam().ReadablePart.size())).hasMatch()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Titles, InstanceNames, testing::ValuesIn(Titles), CaseName<TTitle>);

TEST(InstanceName, AnotherTitleOrDisplayDoesNotMeet)
{
    const QString name = InstanceName(QStringLiteral("Quindle"), QStringLiteral("x11::0"));
    EXPECT_NE(name, InstanceName(QStringLiteral("quindle"), QStringLiteral("x11::0")));
    EXPECT_NE(name, InstanceName(QStringLiteral("Quindle!"), QStringLiteral("x11::0")));
    EXPECT_NE(name, InstanceName(QStringLiteral("Quindle"), QStringLiteral("x11::1")));
    EXPECT_NE(name, InstanceName(QStringLiteral("Quindle"), QStringLiteral("wayland:wayland-0")));
    // The title and the display are kept apart: moving a character from one to the other
    // does not give the same name.
    EXPECT_NE(InstanceName(QStringLiteral("ab"), QStringLiteral("c")),
        InstanceName(QStringLiteral("a"), QStringLiteral("bc")));
}

TEST(InstanceName, OnlyTheFirst255CharactersOfTheTitleCount)
{
    const QString title(255, QLatin1Char('t'));
    EXPECT_EQ(InstanceName(title, QStringLiteral("x11::0")),
        InstanceName(title + QStringLiteral("more"), QStringLiteral("x11::0")));
    EXPECT_NE(InstanceName(title.left(254), QStringLiteral("x11::0")),
        InstanceName(title, QStringLiteral("x11::0")));
}

} // namespace
