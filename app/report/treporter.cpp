#include "app/report/treporter.h"

#include <cerrno>

#include <unistd.h>

TReporter::TReporter(std::string name, int fd)
    : FName(std::move(name))
    , FFd(fd)
{
}

bool TReporter::Say(std::string_view line, std::string_view following) const
{
    std::string text = FName;
    text.append(": ").append(line).append("\n").append(following);
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = write(FFd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

const std::string& TReporter::Name() const
{
    return FName;
}
