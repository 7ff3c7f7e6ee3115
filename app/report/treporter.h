// The program's one voice on standard error: each line starts with the application's name,
// and goes out in one write, so that lines of two processes sharing a terminal never mix.
#pragma once

#include <string>
#include <string_view>

class TReporter {
public:
    // fd: where the lines go, standard error but in tests.
    explicit TReporter(std::string name, int fd = 2);

    // Writes line with the name before it, and after it the text following (such as a usage),
    // as it is. False when it could not all be written.
    bool Say(std::string_view line, std::string_view following = {}) const;

    const std::string& Name() const;

private:
    std::string FName;
    int FFd;
};
