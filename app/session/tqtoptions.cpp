#include "app/session/tqtoptions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <span>

namespace {

// How an option takes its value.
enum class TTakes {
    Nothing,
    Next, // the following argument; with nothing after it, the option is taken alone
    NextIfAny, // the following argument; with nothing after it, the option is left
    Joined, // the rest of the argument after its name, which ends in '='
};

struct TRule {
    std::string_view Name; // with one dash
    TTakes Takes;
};

// Qt reads the line in passes, each taking its options out before the next one looks: the
// platform choice, the X11 platform, the core application, the GUI application and the
// widget application.
constexpr TRule PlatformRules[] = {
    {"-platformpluginpath", TTakes::Next},
    {"-platform", TTakes::Next},
    {"-platformtheme", TTakes::Next},
    {"-qwindowgeometry", TTakes::Next},
    {"-qwindowtitle", TTakes::Next},
    {"-qwindowicon", TTakes::Next},
};
// Taken by the platform pass while the platform named so far is X11.
constexpr TRule X11NameRules[] = {
    {"-geometry", TTakes::Next},
    {"-title", TTakes::Next},
    {"-icon", TTakes::Next},
};
constexpr TRule X11Rules[] = {
    {"-display", TTakes::NextIfAny},
    {"-name", TTakes::NextIfAny},
    {"-visual", TTakes::NextIfAny},
    {"-nograb", TTakes::Nothing},
    {"-dograb", TTakes::Nothing},
};
constexpr TRule CoreRules[] = {{"-qmljsdebugger", TTakes::NextIfAny}, {"-qmljsdebugger=", TTakes::Joined}};
constexpr TRule GuiRules[] = {
    {"-plugin", TTakes::Next},
    {"-reverse", TTakes::Nothing},
    {"-session", TTakes::NextIfAny},
    {"-style", TTakes::NextIfAny},
    {"-style=", TTakes::Joined},
    {"-testability", TTakes::Nothing},
};
constexpr TRule WidgetRules[] = {
    {"-qdevel", TTakes::Nothing},
    {"-qdebug", TTakes::Nothing},
    {"-stylesheet", TTakes::NextIfAny},
    {"-stylesheet=", TTakes::Joined},
    {"-widgetcount", TTakes::Nothing},
};

// The argument with two leading dashes read as one, as Qt reads it.
std::string_view OneDash(std::string_view argument)
{
    return argument.starts_with("--") ? argument.substr(1) : argument;
}

const TRule* Match(std::span<const TRule> rules, std::string_view argument)
{
    if (!argument.starts_with('-'))
        return nullptr;
    const std::string_view name = OneDash(argument);
    const auto found = std::ranges::find_if(rules, [name](const TRule& rule) {
        return rule.Takes == TTakes::Joined ? name.starts_with(rule.Name) : name == rule.Name;
    });
    return found == rules.end() ? nullptr : &*found;
}

} // namespace

TQtOptions::TQtOptions(const std::vector<std::string>& arguments, std::string_view platform)
    : FLeft(arguments)
    , FPlatform(platform.empty() ? std::string("xcb") : std::string(platform))
{
    // One pass over what is left: rules gives the rules for the next argument.
    const auto pass = [this](const std::function<const TRule*(std::string_view)>& rule) {
        std::vector<std::string> left;
        for (std::size_t i = 0; i < FLeft.size(); ++i) {
            const TRule* found = rule(FLeft[i]);
            const bool last = i + 1 == FLeft.size();
            if (found == nullptr || (found->Takes == TTakes::NextIfAny && last)) {
                left.push_back(FLeft[i]);
                continue;
            }
            std::string_view name = found->Name;
            std::string value;
            if (found->Takes == TTakes::Joined) {
                value = OneDash(FLeft[i]).substr(name.size());
                name.remove_suffix(1);
            } else if (found->Takes != TTakes::Nothing) {
                // Taken with nothing after it: Qt takes no value.
                if (last)
                    continue;
                value = FLeft[++i];
            }
            if (name == "-platform")
                FPlatform = value;
            FValues.emplace_back(name, std::move(value));
        }
        FLeft = std::move(left);
    };

    pass([this](std::string_view argument) {
        const TRule* found = Match(PlatformRules, argument);
        // Qt compares the name as it is spelt.
        if (found == nullptr && FPlatform.starts_with("xcb"))
            found = Match(X11NameRules, argument);
        return found;
    });
    if (Tries("xcb"))
        pass([](std::string_view argument) { return Match(X11Rules, argument); });
    pass([](std::string_view argument) { return Match(CoreRules, argument); });
    pass([](std::string_view argument) { return Match(GuiRules, argument); });
    pass([](std::string_view argument) { return Match(WidgetRules, argument); });
}

std::optional<std::string> TQtOptions::Value(std::string_view option) const
{
    std::optional<std::string> value;
    for (const auto& [name, taken] : FValues) {
        if (name == option)
            value = taken;
    }
    return value;
}

std::string TQtOptions::Platform() const
{
    return FPlatform;
}

bool TQtOptions::Tries(std::string_view plugin) const
{
    // A plugin answers to its name in any case; its options follow the name after ':'.
    std::size_t start = 0;
    while (start <= FPlatform.size()) {
        const std::size_t end = std::min(FPlatform.find(';', start), FPlatform.size());
        std::string name = FPlatform.substr(start, end - start);
        name.resize(std::min(name.find(':'), name.size()));
        std::transform(
            name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == plugin || name.starts_with(std::string(plugin) + '-'))
            return true;
        start = end + 1;
    }
    return false;
}

const std::vector<std::string>& TQtOptions::Left() const
{
    return FLeft;
}

bool TQtOptions::TakesValue(std::string_view argument)
{
    for (const std::span<const TRule> rules : {std::span<const TRule>(PlatformRules),
             std::span<const TRule>(X11NameRules),
             std::span<const TRule>(X11Rules),
             std::span<const TRule>(CoreRules),
             std::span<const TRule>(GuiRules),
             std::span<const TRule>(WidgetRules)}) {
        const TRule* found = Match(rules, argument);
        if (found != nullptr && (found->Takes == TTakes::Next || found->Takes == TTakes::NextIfAny))
            return true;
    }
    return false;
}
