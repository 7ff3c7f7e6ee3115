/*
 * Puts name, line and following text into one string first, so that a single WriteAll call takes
 * it all.
 */
#include "app/report/treporter.h"

#include "app/linux/platform.h"

TReporter::TReporter(std::string name, int fd)
    : FName(std::move(name))
    , FFd(fd)
{
}

bool TReporter::Say(std::string_view line, std::string_view following) const
{
    std::string text = FName;
    text.append(": ").append(line).append("\n").append(following);
    return WriteAll(FFd, text);
}

const std::string& TReporter::Name() const
{
    return FName;
}
