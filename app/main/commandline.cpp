#include "app/main/commandline.h"
#include "settings.h"

#include <algorithm>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Usage: quindle [--help | --version] [Qt options]
A 4 x 4 sliding-tile puzzle: slide fifteen numbered tiles back into order.

  --help      show this help and end
  --version   show the version and end

Qt's own options, such as -platform NAME and -display DISPLAY, are passed on to Qt.
)";

// The options QApplication takes out of the command line on Linux, each with one dash or two,
// and how each takes its value.
enum class TTakes {
    Nothing,
    Next, // the following argument
    NextOrJoined, // the following argument, or after '=' in the same one
    Joined, // only after '='
};

struct TQtOption {
    std::string_view Name;
    TTakes Takes;
};

constexpr TQtOption QtOptions[] = {
    {"platform", TTakes::Next},
    {"platformpluginpath", TTakes::Next},
    {"platformtheme", TTakes::Next},
    {"plugin", TTakes::Next},
    {"qwindowgeometry", TTakes::Next},
    {"qwindowicon", TTakes::Next},
    {"qwindowtitle", TTakes::Next},
    {"session", TTakes::Next},
    {"display", TTakes::Next},
    {"geometry", TTakes::Next},
    {"style", TTakes::NextOrJoined},
    {"stylesheet", TTakes::NextOrJoined},
    {"qmljsdebugger", TTakes::Joined},
    {"reverse", TTakes::Nothing},
    {"widgetcount", TTakes::Nothing},
};

const TQtOption* FindQtOption(std::string_view name)
{
    const auto* found = std::find_if(std::begin(QtOptions),
        std::end(QtOptions),
        [name](const TQtOption& option) { return option.Name == name; });
    return found == std::end(QtOptions) ? nullptr : found;
}

int Mistake(std::ostream& err, std::string_view what, std::string_view argument)
{
    err << "quindle: " << what << " '" << argument << "'\n" << Usage;
    return 2;
}

} // namespace

std::optional<int> HandleCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err)
{
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        if (argument.size() < 2 || argument[0] != '-')
            return Mistake(err, "unexpected argument", argument);

        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool joined = equals != std::string_view::npos;
        name = name.substr(0, equals);
        const TQtOption* option = FindQtOption(name);
        const TTakes takes = option == nullptr ? TTakes::Nothing : option->Takes;
        const bool fits
            = joined ? takes == TTakes::NextOrJoined || takes == TTakes::Joined : takes != TTakes::Joined;
        if (option == nullptr || !fits)
            return Mistake(err, "unknown option", argument);
        if (!joined && (takes == TTakes::Next || takes == TTakes::NextOrJoined)) {
            if (i + 1 == argc)
                return Mistake(err, "a value must follow", argument);
            ++i;
        }
    }
    if (help) {
        out << Usage;
        return 0;
    }
    if (version) {
        out << "Quindle " QUINDLE_VERSION "\n";
        return 0;
    }
    return std::nullopt;
}
