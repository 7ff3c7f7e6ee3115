#include "app/linux/deadline.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <poll.h>
#include <sys/socket.h>

bool WaitReady(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd ready{fd, events, 0};
    int result = 0;
    // The time left is taken again after a signal; a deadline of Forever stays poll's -1.
    do
        result = poll(&ready,
            1,
            static_cast<int>(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max())));
    while (result < 0 && errno == EINTR);
    return result > 0;
}

bool SendAll(int fd, std::string_view bytes, const QDeadlineTimer& deadline)
{
    while (!bytes.empty()) {
        // A peer that has gone must not end this process with SIGPIPE.
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        else if (errno != EINTR && (errno != EAGAIN || !WaitReady(fd, POLLOUT, deadline)))
            return false;
    }
    return true;
}
