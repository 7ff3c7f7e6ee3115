// The command line: the program's own two options, what Qt takes passed on, and mistakes
// refused.
#include "app/main/commandline.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Feeds argument lists to HandleCommandLine and compares its result, what it printed on the stream
// and what the reporter wrote to a descriptor. Each table row runs as a case with a fresh stream
// and a fresh in-memory file, read back only after the call has returned. No status means the
// program goes on to start, 0 that the answer was printed and 2 that the arguments were refused. A
// separate test prints to a full device and expects 1.
struct TLine {
    std::string Name;
    std::vector<const char*> Arguments;
    std::optional<int> Status; // nothing: the program starts
    std::string Out; // the start of standard output
    std::string Err; // the first line of standard error
};

// Help wins over version wherever it stands, and a mistake wins over both: "--help -x" gives 2
// with nothing on standard output. An option that takes a value swallows the next argument
// whatever it looks like, so in "-qwindowtitle -platform file" the title is "-platform" and "file"
// is left over as unexpected.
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
    {"Unknown", {"--bogus"}, 2, "", "Quindle: unknown option '--bogus'"},
    {"UnknownAfterHelp", {"--help", "-x"}, 2, "", "Quindle: unknown option '-x'"},
    {"ShortHelp", {"-help"}, 2, "", "Quindle: unknown option '-help'"},
    {"DoubleDash", {"--"}, 2, "", "Quindle: unknown option '--'"},
    {"VersionAsAValue", {"-name", "--version"}, std::nullopt, "", ""},
    {"ValueMissingAfterVersion", {"--version", "-name"}, 2, "", "Quindle: a value must follow '-name'"},
    {"TitleOnlyOnX11", {"-platform", "offscreen", "-title", "t"}, 2, "", "Quindle: unknown option '-title'"},
    {"ValueOfAnOption", {"-qwindowtitle", "-platform", "file"}, 2, "", "Quindle: unexpected argument 'file'"},
    {"NotJoinedToThisOption", {"-platform=xcb"}, 2, "", "Quindle: unknown option '-platform=xcb'"},
    {"JoinedOrNot", {"-qmljsdebugger", "port:1", "--qmljsdebugger=port:2"}, std::nullopt, "", ""},
    {"ValueMissing", {"-display"}, 2, "", "Quindle: a value must follow '-display'"},
    {"Argument", {"puzzle.txt"}, 2, "", "Quindle: unexpected argument 'puzzle.txt'"},
    {"Dash", {"-"}, 2, "", "Quindle: unexpected argument '-'"},
};

// What a reporter wrote to a file of its own.
class TReported {
public:
    TReported()
        : FFd(memfd_create("reported", 0))
    {
    }
    // The reporter is given only the number from Fd(), so this object has to outlive every write
    // through it.
    ~TReported() { close(FFd); }
    // A copy would close the same descriptor a second time.
    TReported(const TReported&) = delete;
    TReported& operator=(const TReported&) = delete;

    int Fd() const { return FFd; }
    // Seeking to the end yields the size, and pread leaves the offset there, so this can be called
    // again and later writes still append. A short read gives "?".
    std::string str() const
    {
        std::string text(static_cast<std::size_t>(lseek(FFd, 0, SEEK_END)), '\0');
        return pread(FFd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) ? text : "?";
    }

private:
    int FFd;
};

// What was written to a stream of its own.
class TWritten {
public:
    TWritten()
        : FFile(std::tmpfile())
    {
    }
    ~TWritten() { std::fclose(FFile); }
    TWritten(const TWritten&) = delete;
    TWritten& operator=(const TWritten&) = delete;

    std::FILE* File() const { return FFile; }
    // The position after the last write is the length. Rewinding flushes the buffered output and
    // is required between writing and reading the same stream; reading everything puts the
    // position back at the end, so a second call finds the same length.
    std::string str() const
    {
        std::string text(static_cast<std::size_t>(std::ftell(FFile)), '\0');
        std::rewind(FFile);
        return std::fread(text.data(), 1, text.size(), FFile) == text.size() ? text : "?";
    }

private:
    std::FILE* FFile;
};

class CommandLines : public testing::TestWithParam<TLine> {};

TEST_P(CommandLines, AreAnsweredOrPassedOn)
{
    const TLine& line = GetParam();
    const TWritten written;
    const TReported err;

    EXPECT_EQ(HandleCommandLine(TQtOptions({line.Arguments.begin(), line.Arguments.end()}, ""),
                  written.File(),
                  TReporter("Quindle", err.Fd())),
        line.Status);

    const std::string out = written.str();
    EXPECT_TRUE(out.starts_with(line.Out)) << out;
    // Every string starts with an empty prefix, so the check above passes for rows that expect no
    // output; this one catches stray text there.
    EXPECT_EQ(out.empty(), line.Out.empty()) << out;
    // With no newline, find gives npos and substr keeps the whole text, so a silent reporter
    // yields an empty line.
    const std::string firstLine = err.str().substr(0, err.str().find('\n'));
    EXPECT_EQ(firstLine, line.Err);
    if (line.Status == 2) {
        EXPECT_TRUE(err.str().starts_with(line.Err + "\nUsage: quindle ")) << "the usage follows the mistake";
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLines, testing::ValuesIn(Lines), CaseName<TLine>);

// Output that cannot be written, to a full disk: status 1 and a line that says so.
TEST(CommandLines, SayWhenTheAnswerCannotBeWritten)
{
    for (const char* option : {"--help", "--version"}) {
        // The device opens normally and refuses every write. A short answer sits in the stream's
        // buffer at first, so the error shows only once it is flushed, which has to happen before
        // the status is chosen.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        const TReported err;
        EXPECT_EQ(HandleCommandLine(TQtOptions({option}, ""), full, TReporter("Quindle", err.Fd())), 1);
        EXPECT_TRUE(err.str().starts_with("Quindle: cannot write the ")) << err.str();
        std::fclose(full);
    }
}

} // namespace
