// Qt's reading of the command line, read before Qt: what it takes, the values it takes, and
// that what it leaves is what Qt itself leaves, on chosen lines and on random ones.
#include "app/session/tqtoptions.h"

#include "tests/support/case_name.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// One command line with what must be left of it and what the options must read as. Left keeps the
// order of Arguments and holds no program name.
struct TLine {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Platform; // QT_QPA_PLATFORM
    std::vector<std::string> Left;
    // Nothing is also expected of an option that is removed without a value, as in TakenAtTheEnd:
    // -plugin and -qwindowicon disappear from Left, yet neither has a value to give.
    std::vector<std::pair<std::string, std::optional<std::string>>> Values; // nothing: not taken
};

void PrintTo(const TLine& c, std::ostream* os)
{
    *os << c.Name;
}

// The order of the passes decides who gets an argument. In PlatformPassFirst, -qwindowtitle takes
// "-qmljsdebugger" as its title before the debugger option is looked for, so only "x" is left. In
// LaterPassFirst the joined debugger option goes first, so -session finds nothing after it and
// stays. DisplayWhereX11IsTried and X11NamesInUpperCase differ on purpose: -display is taken when
// any entry of the platform list is xcb in whatever case, while -title needs the exact spelling.
const TLine Lines[] = {
    {"Nothing", {}, "", {}, {{"-platform", std::nullopt}}},
    {"TitleTakesAnOption", {"-qwindowtitle", "-platform"}, "", {}, {{"-qwindowtitle", "-platform"}}},
    // Qt's X11 plugin looks after the platform is chosen: -platform takes the next argument.
    {"PlatformBeforeItsPlugin",
        {"-display", "-platform", "-platform", "xcb"},
        "",
        {"-display", "xcb"},
        {{"-platform", "-platform"}, {"-display", std::nullopt}}},
    {"DisplayTaken", {"-display", ":1", "--display", ":2"}, "", {}, {{"-display", ":2"}}},
    {"DisplayLast", {"-display"}, "", {"-display"}, {{"-display", std::nullopt}}},
    {"DisplayElsewhere", {"-display", ":1"}, "wayland", {"-display", ":1"}, {{"-display", std::nullopt}}},
    {"DisplayWhereX11IsTried", {"-display", ":1"}, "wayland;XCB:opt", {}, {{"-display", ":1"}}},
    {"X11NamesWhileX11", {"-title", "t", "-geometry", "1x1", "-icon", "i"}, "", {}, {{"-title", "t"}}},
    {"X11NamesElsewhere", {"-title", "t"}, "offscreen", {"-title", "t"}, {{"-title", std::nullopt}}},
    // Qt compares the platform named so far as it is spelt.
    {"X11NamesAfterOtherPlatform",
        {"-platform", "wayland", "-title", "t"},
        "xcb",
        {"-title", "t"},
        {{"-platform", "wayland"}}},
    {"X11NamesInUpperCase", {"-title", "t"}, "XCB", {"-title", "t"}, {{"-title", std::nullopt}}},
    {"NameTakesTheDisplayOption", {"-name", "-display", ":1"}, "", {":1"}, {{"-name", "-display"}}},
    {"TakenAtTheEnd",
        {"-plugin", "-qwindowicon"},
        "",
        {},
        {{"-plugin", std::nullopt}, {"-qwindowicon", std::nullopt}}},
    {"LeftAtTheEnd", {"-session", "-style", "-stylesheet"}, "", {"-stylesheet"}, {{"-session", "-style"}}},
    {"PlatformPassFirst",
        {"-qwindowtitle", "-qmljsdebugger", "x"},
        "",
        {"x"},
        {{"-qmljsdebugger", std::nullopt}}},
    {"LaterPassFirst",
        {"-session", "-qmljsdebugger=port:1"},
        "",
        {"-session"},
        {{"-qmljsdebugger", "port:1"}}},
    {"Joined",
        {"--style=fusion", "-stylesheet=a.qss"},
        "",
        {},
        {{"-style", "fusion"}, {"-stylesheet", "a.qss"}}},
    {"JoinedOrNot", {"-qmljsdebugger", "-widgetcount=1"}, "", {}, {{"-qmljsdebugger", "-widgetcount=1"}}},
    {"PlatformAlone", {"-platform"}, "wayland", {}, {{"-platform", std::nullopt}}},
    {"ThreeDashes", {"---reverse", "--", "-"}, "", {"---reverse", "--", "-"}, {{"-reverse", std::nullopt}}},
    {"ValuesAfterArguments", {"file", "-style", "x", "file"}, "", {"file", "file"}, {{"-style", "x"}}},
};

// The rows are registered as Lines/QtReadings, so the plain tests below can use the name
// QtReadings without a clash.
class QtReadings : public testing::TestWithParam<TLine> {};

TEST_P(QtReadings, TakeWhatQtTakes)
{
    const TLine& line = GetParam();
    const TQtOptions options(line.Arguments, line.Platform);
    EXPECT_EQ(options.Left(), line.Left);
    for (const auto& [option, value] : line.Values)
        EXPECT_EQ(options.Value(option), value) << option;
}

INSTANTIATE_TEST_SUITE_P(Lines, QtReadings, testing::ValuesIn(Lines), CaseName<TLine>);

TEST(QtReadings, ValueIsTheLastGiven)
{
    const TQtOptions options({"-platform", "a", "-platform", "b"}, "c");
    // The second argument stands for QT_QPA_PLATFORM and gives way to the command line: of "c",
    // "a" and "b", the last -platform wins. With neither given, the platform is xcb.
    EXPECT_EQ(options.Value("-platform"), "b");
    EXPECT_EQ(options.Platform(), "b");
    EXPECT_EQ(TQtOptions({}, "").Platform(), "xcb");
    // A platform's name may be followed by a dash and more, so "wayland-egl" counts as wayland,
    // but "waylandx" is another name.
    EXPECT_TRUE(TQtOptions({}, "wayland-egl;xcb").Tries("wayland"));
    EXPECT_FALSE(TQtOptions({}, "waylandx").Tries("wayland"));
}

// What Qt leaves of arguments on the platform, in a child process (Qt ends a process whose
// platform does not start); nothing when the application object could not be made.
std::optional<std::vector<std::string>> QtLeaves(
    const std::vector<std::string>& arguments, const std::string& platform)
{
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0)
        return std::nullopt;
    // Each line gets its own process, since a failed start ends the process and the platform
    // cannot be chosen afresh for a second application object.
    const pid_t child = fork();
    if (child == 0) {
        close(pipe[0]);
        // Set after the fork, so the test's own environment keeps its value for the lines that
        // follow.
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        // Qt rearranges argv in place and wants writable strings. These copies own the characters,
        // and must not grow or move once their addresses are in argv.
        std::vector<std::string> copies = arguments;
        copies.insert(copies.begin(), "qtoptions_test");
        std::vector<char*> argv;
        argv.reserve(copies.size() + 1);
        for (std::string& copy : copies)
            argv.push_back(copy.data());
        argv.push_back(nullptr);
        // QApplication keeps a reference to argc and lowers it as it takes options, so it must be
        // a variable that outlives the application; afterwards it counts what is left.
        int argc = static_cast<int>(copies.size());
        // Qt's complaints about the values made up here are not the test's.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            // Leaving here with a non-zero status avoids the abort that follows a fatal message;
            // the parent reads it as a platform that did not start.
            if (type == QtFatalMsg)
                _exit(3);
        });
        const QApplication application(argc, argv.data());
        std::string out;
        // A NUL after each argument keeps empty ones apart: "a" and "" travel as a, NUL, NUL. The
        // program's name at index 0 is not sent.
        for (int i = 1; i < argc; ++i)
            out.append(argv[static_cast<std::size_t>(i)]).push_back('\0');
        const bool written = write(pipe[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        // _exit skips the destructors and exit handlers that the child inherited from the test
        // program, which would otherwise run in both processes.
        _exit(written ? 0 : 2);
    }
    // The parent's copy of the writing end has to go, or the read below would wait for ever for an
    // end of file.
    close(pipe[1]);
    std::string got;
    std::array<char, 4096> buffer{};
    ssize_t n = 0;
    // Read to the end before waiting for the child: the other way round, a child blocked on a full
    // pipe would never exit.
    while ((n = read(pipe[0], buffer.data(), buffer.size())) > 0)
        got.append(buffer.data(), static_cast<std::size_t>(n));
    close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal and a non-zero exit both count as no application object.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::vector<std::string> left;
    // The child ends each argument with a NUL, so find succeeds on all it sent, and an argument
    // list emptied by Qt gives an empty vector rather than nothing.
    for (std::size_t start = 0; start < got.size();) {
        const std::size_t end = got.find('\0', start);
        left.push_back(got.substr(start, end - start));
        start = end + 1;
    }
    return left;
}

// Lines made of Qt's option names, with one dash or two, joined or not, and values that
// look like options; on the offscreen platform, or on X11 where an end-to-end test gives
// this test an X server and names the platform in QT_OPTIONS_TEST_PLATFORM.
TEST(QtReadings, AgreeWithQtOnRandomLines)
{
    const char* named = std::getenv("QT_OPTIONS_TEST_PLATFORM");
    const std::string platform = named == nullptr ? "offscreen" : named;
    const std::string display = platform == "xcb" ? std::getenv("DISPLAY") : "";
    const std::vector<std::string> words = {"platform",
        "platformpluginpath",
        "platformtheme",
        "plugin",
        "qwindowgeometry",
        "qwindowtitle",
        "qwindowicon",
        "display",
        "geometry",
        "title",
        "icon",
        "name",
        "session",
        "reverse",
        "style",
        "stylesheet",
        "widgetcount",
        "qmljsdebugger",
        "nograb",
        "dograb",
        "visual",
        "testability",
        "qdevel",
        "qdebug",
        "sync",
        "font"};
    // Besides usable values, these hold an empty string and bare dashes, which the two readings
    // could easily treat differently.
    std::vector<std::string> values = {"offscreen", "minimal", "fusion", "1x1+0+0", "", "-", "--", "v"};
    if (platform == "xcb")
        values.insert(values.end(), {"xcb", display});
    // A fixed seed gives the same sequence of draws on each run, so a failing line can be met
    // again.
    std::mt19937 random(17);
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int line = 0; line < 300; ++line) {
        std::vector<std::string> arguments;
        const int length = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < length; ++i) {
            // Of six equal draws, 0, 1 and 2 give a bare value, a two-dash name and a joined pair;
            // 3, 4 and 5 fall to the default, so about half the arguments are plain one-dash
            // options.
            switch (std::uniform_int_distribution<int>(0, 5)(random)) {
            case 0:
                arguments.push_back(pick(values));
                break;
            case 1:
                arguments.push_back("--" + pick(words));
                break;
            case 2:
                arguments.push_back("-" + pick(words) + "=" + pick(values));
                break;
            default:
                arguments.push_back("-" + pick(words));
            }
        }
        // A platform other than these does not start, nor X11 on another display.
        const TQtOptions options(arguments, platform);
        const std::string displayGiven = options.Value("-display").value_or("");
        // The prediction rests on the reading under test: a -platform taken wrongly also shows up
        // as a wrong guess about whether Qt starts.
        const bool starts = options.Platform() == "offscreen" || options.Platform() == "minimal"
            || (options.Platform() == "xcb" && (displayGiven.empty() || displayGiven == display));
        std::string shown;
        for (const std::string& argument : arguments)
            shown += " '" + argument + "'";
        const std::optional<std::vector<std::string>> left = QtLeaves(arguments, platform);
        // Checked both ways, so a line that should fail to start but does start is an error too.
        EXPECT_EQ(left.has_value(), starts) << shown;
        if (left) {
            EXPECT_EQ(*left, options.Left()) << shown;
        }
    }
}

} // namespace
