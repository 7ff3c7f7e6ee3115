// What Qt takes out of the command line as it makes the application object, read the same
// way before it does, so that every part of start-up reads the line as Qt will.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TQtOptions {
public:
    // arguments: those after the program's name; platform: QT_QPA_PLATFORM as Qt will find
    // it (empty: Qt's default, xcb).
    TQtOptions(const std::vector<std::string>& arguments, std::string_view platform);

    // The value Qt takes for the option, named with one dash ("-display"): the last one
    // given, or nothing when Qt takes none.
    std::optional<std::string> Value(std::string_view option) const;

    // The platforms Qt tries, as QT_QPA_PLATFORM lists them: the -platform given, or the
    // platform passed in, or Qt's default.
    std::string Platform() const;

    // Whether Qt tries the platform plugin, by its name ("xcb") or the start of its name
    // ("wayland" for "wayland-egl" too). Qt hands the command line to its X11 plugin, which
    // takes options of its own.
    bool Tries(std::string_view plugin) const;

    // The arguments Qt leaves in argv, in order.
    const std::vector<std::string>& Left() const;

    // True for an option (one dash or two) that Qt takes with a value after it, such as
    // -display: left only when nothing follows it.
    static bool TakesValue(std::string_view argument);

private:
    std::vector<std::string> FLeft;
    std::vector<std::pair<std::string, std::string>> FValues;
    std::string FPlatform;
};
