#include "app/linux/limits.h"

#include <limits>

#include <malloc.h>
#include <sys/resource.h>

namespace {

// The limit after raising its soft value to the hard one; a soft value that cannot be raised
// stays as it is.
std::uint64_t Raise(int resource)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0)
        return std::numeric_limits<std::uint64_t>::max();
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised{limit.rlim_max, limit.rlim_max};
        if (setrlimit(resource, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<std::uint64_t>::max() : limit.rlim_cur;
}

} // namespace

std::string LimitShortfall(std::uint64_t descriptors, std::uint64_t addressSpace)
{
    if (descriptors < NeededDescriptors)
        return "only " + std::to_string(descriptors) + " open files are allowed (ulimit -n); it needs "
            + std::to_string(NeededDescriptors) + " to start";
    if (addressSpace < NeededAddressSpace)
        return "only " + std::to_string(addressSpace >> 10)
            + " kB of memory are allowed (ulimit -v); it needs " + std::to_string(NeededAddressSpace >> 10)
            + " kB to start";
    return {};
}

std::string RaiseLimits()
{
    const std::uint64_t descriptors = Raise(RLIMIT_NOFILE);
    const std::uint64_t addressSpace = Raise(RLIMIT_AS);
    // Each thread that allocates would reserve an arena of 64 MB of its own; under a limit,
    // those of start-up's probes leave too little for the libraries Qt loads after them.
    if (addressSpace != std::numeric_limits<std::uint64_t>::max())
        mallopt(M_ARENA_MAX, 1);
    return LimitShortfall(descriptors, addressSpace);
}
