/*
 * Copies the arguments and environment into owned strings at construction; lookups then read only
 * those copies.
 */
#include "app/session/tsession.h"

#include <span>

TSession::TSession(int argc, const char* const* argv, const char* const* environment)
{
    // With argc 0 the offset stays 0, since subspan(1) of an empty span is undefined.
    for (const char* argument : std::span(argv, static_cast<std::size_t>(argc)).subspan(argc > 0 ? 1 : 0))
        FArguments.emplace_back(argument);
    for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view pair(*entry);
        // Splits at the first '=': "A=b=c" gives A the value "b=c"; an entry without one is
        // skipped.
        const std::size_t equals = pair.find('=');
        // The first of two entries of one name is the one getenv finds.
        if (equals != std::string_view::npos)
            FEnvironment.emplace(pair.substr(0, equals), pair.substr(equals + 1));
    }
}

const std::vector<std::string>& TSession::Arguments() const
{
    return FArguments;
}

std::string TSession::Env(std::string_view name) const
{
    const auto found = FEnvironment.find(name);
    return found == FEnvironment.end() ? std::string() : found->second;
}
