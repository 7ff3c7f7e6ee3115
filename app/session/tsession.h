// The session the program starts in, as it was at the start: the command line and the
// environment, read once. Start-up changes the environment for Qt as it goes; every part of
// it reads this copy instead.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class TSession {
public:
    // argv as main has it; environment as the process holds it, "NAME=value" entries up to a null.
    TSession(int argc, const char* const* argv, const char* const* environment);

    // The arguments after the program's name.
    const std::vector<std::string>& Arguments() const;

    // A variable's value; empty when it is unset or empty.
    std::string Env(std::string_view name) const;

private:
    std::vector<std::string> FArguments;
    std::map<std::string, std::string, std::less<>> FEnvironment;
};
