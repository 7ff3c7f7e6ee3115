// The command line: the program's own two options, Qt's passed on, and mistakes refused.
#include "app/main/commandline.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct TLine {
    std::string Name;
    std::vector<const char*> Arguments;
    std::optional<int> Status; // nothing: the program starts
    std::string Out; // the start of standard output
    std::string Err; // the first line of standard error
};

void PrintTo(const TLine& c, std::ostream* os)
{
    *os << c.Name;
}

const TLine Lines[] = {
    {"Nothing", {}, std::nullopt, "", ""},
    {"Version", {"--version"}, 0, "Quindle 1.0.0.0\n", ""},
    {"Help", {"--help"}, 0, "Usage: quindle ", ""},
    {"HelpBeforeVersion", {"--version", "--help"}, 0, "Usage: quindle ", ""},
    {"QtOptionsWithValues",
        {"-platform", "xcb", "-display", ":1", "--style", "Fusion"},
        std::nullopt,
        "",
        ""},
    {"QtOptionsJoined", {"-style=Fusion", "--qmljsdebugger=port:3768", "-reverse"}, std::nullopt, "", ""},
    {"QtOptionBeforeVersion", {"-platform", "offscreen", "--version"}, 0, "Quindle 1.0.0.0\n", ""},
    {"ValueThatLooksLikeAnOption", {"-qwindowtitle", "--version"}, std::nullopt, "", ""},
    {"Unknown", {"--bogus"}, 2, "", "quindle: unknown option '--bogus'"},
    {"UnknownAfterHelp", {"--help", "-x"}, 2, "", "quindle: unknown option '-x'"},
    {"ShortHelp", {"-help"}, 2, "", "quindle: unknown option '-help'"},
    {"DoubleDash", {"--"}, 2, "", "quindle: unknown option '--'"},
    {"NotJoinedToThisOption", {"-platform=xcb"}, 2, "", "quindle: unknown option '-platform=xcb'"},
    {"JoinedOnly", {"-qmljsdebugger", "port:1"}, 2, "", "quindle: unknown option '-qmljsdebugger'"},
    {"ValueMissing", {"-display"}, 2, "", "quindle: a value must follow '-display'"},
    {"Argument", {"puzzle.txt"}, 2, "", "quindle: unexpected argument 'puzzle.txt'"},
    {"Dash", {"-"}, 2, "", "quindle: unexpected argument '-'"},
};

class CommandLines : public testing::TestWithParam<TLine> {};

TEST_P(CommandLines, AreAnsweredOrPassedOn)
{
    const TLine& line = GetParam();
    std::vector<const char*> argv{"quindle"};
    argv.insert(argv.end(), line.Arguments.begin(), line.Arguments.end());
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(HandleCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), line.Status);

    EXPECT_TRUE(out.str().starts_with(line.Out)) << out.str();
    EXPECT_EQ(out.str().empty(), line.Out.empty()) << out.str();
    const std::string firstLine = err.str().substr(0, err.str().find('\n'));
    EXPECT_EQ(firstLine, line.Err);
    if (line.Status == 2) {
        EXPECT_TRUE(err.str().starts_with(line.Err + "\nUsage: quindle ")) << "the usage follows the mistake";
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLines, testing::ValuesIn(Lines), CaseName<TLine>);

} // namespace
