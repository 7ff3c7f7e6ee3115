/*
 * Sorts the arguments Qt left over into the two the program answers itself and mistakes. The whole
 * list is read before anything is printed, so a mistake after --help still ends in the complaint.
 * The requested text goes to out, complaints go through the reporter.
 */
#include "app/main/commandline.h"
#include "settings.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Usage: quindle [--help | --version] [Qt options]
A 4 x 4 sliding-tile puzzle: slide fifteen numbered tiles back into order.

  --help      show this help and end
  --version   show the version and end

Qt's own options, such as -platform NAME and -display DISPLAY, are passed on to Qt.
)";

int Mistake(const TReporter& reporter, std::string_view what, std::string_view argument)
{
    // The quotes make even an empty argument visible: unexpected argument ''.
    reporter.Say(std::string(what) + " '" + std::string(argument) + "'", Usage);
    return 2;
}

} // namespace

std::optional<int> HandleCommandLine(const TQtOptions& options, std::FILE* out, const TReporter& reporter)
{
    bool help = false;
    bool version = false;
    const std::vector<std::string>& left = options.Left();
    for (std::size_t i = 0; i < left.size(); ++i) {
        const std::string_view argument = left[i];
        // An empty argument or a lone "-" is too short to be an option and counts as unexpected,
        // as "foo" does.
        if (argument == "--help")
            help = true;
        else if (argument == "--version")
            version = true;
        else if (argument.size() < 2 || argument[0] != '-')
            return Mistake(reporter, "unexpected argument", argument);
        // Qt leaves such an option only when nothing follows it.
        else if (i + 1 == left.size() && TQtOptions::TakesValue(argument))
            return Mistake(reporter, "a value must follow", argument);
        else
            return Mistake(reporter, "unknown option", argument);
    }
    if (!help && !version)
        return std::nullopt;
    // With both options given, the help wins and the version is not printed.
    const std::string_view text = help ? Usage : std::string_view("Quindle " QUINDLE_VERSION "\n");
    // A full disk shows only once the buffer goes out.
    if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0)
        return 0;
    reporter.Say(help ? "cannot write the help" : "cannot write the version");
    return 1;
}
