/*
 * Owns one non-blocking stream connection and bounds its traffic by the caller's deadlines. Local,
 * Abstract and Tcp each connect and wrap the descriptor; Open tells whether that worked, and comes
 * before sending or receiving. A move hands the descriptor on, and the destructor closes what is
 * still held.
 */
#include "app/linux/wire.h"

#include "app/linux/deadline.h"
#include "app/linux/platform.h"

#include <array>
#include <cerrno>
#include <memory>
#include <utility>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A look-up left running when its deadline passes: the resolver's thread still writes into
// it, so it is never freed.
struct TLookUp {
    // Request points at these strings and at Hints, so they must stay in place while the resolver
    // may run.
    std::string Host;
    std::string Port;
    addrinfo Hints{};
    gaicb Request{};
};

} // namespace

TWire::TWire(int fd)
    : FFd(fd)
{
}

TWire::~TWire()
{
    if (FFd >= 0)
        close(FFd);
}

TWire::TWire(TWire&& other) noexcept
    : FFd(std::exchange(other.FFd, -1))
{
}

TWire& TWire::operator=(TWire&& other) noexcept
{
    // The descriptor held before goes to other and is closed when other is destroyed.
    std::swap(FFd, other.FFd);
    return *this;
}

TWire TWire::Local(const std::string& path)
{
    return TWire(ConnectLocal(QByteArray::fromStdString(path)));
}

TWire TWire::Abstract(const std::string& name)
{
    return TWire(ConnectAbstract(QByteArray::fromStdString(name)));
}

TWire TWire::Tcp(const std::string& host, const std::string& port, const QDeadlineTimer& deadline)
{
    auto lookUp = std::make_unique<TLookUp>();
    lookUp->Host = host;
    lookUp->Port = port;
    lookUp->Hints.ai_socktype = SOCK_STREAM;
    lookUp->Request.ar_name = lookUp->Host.c_str();
    lookUp->Request.ar_service = lookUp->Port.c_str();
    lookUp->Request.ar_request = &lookUp->Hints;
    std::array<gaicb*, 1> list{&lookUp->Request};
    if (getaddrinfo_a(GAI_NOWAIT, list.data(), 1, nullptr) != 0)
        return {};
    while (gai_error(&lookUp->Request) == EAI_INPROGRESS) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            // Only EAI_CANCELED proves that the resolver will not touch the request, so only then
            // may lookUp free it.
            if (gai_cancel(&lookUp->Request) != EAI_CANCELED)
                (void)lookUp.release();
            return {};
        }
        // 2500 ms left become 2 s and 500000000 ns. The wait's result needs no check: the loop
        // reads status and time again.
        const timespec wait{left / 1000, (left % 1000) * 1000000};
        gai_suspend(list.data(), 1, &wait);
    }
    if (gai_error(&lookUp->Request) != 0)
        return {};
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> found(lookUp->Request.ar_result, freeaddrinfo);
    // The first address that takes the connection in time, as a client tries them in turn.
    for (const addrinfo* each = found.get(); each != nullptr; each = each->ai_next) {
        const int fd = socket(each->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        // Closes the socket before the next address is tried.
        TWire wire(fd);
        if (connect(fd, each->ai_addr, each->ai_addrlen) == 0)
            return wire;
        int error = 0;
        socklen_t size = sizeof error;
        // A connect under way makes the socket writable whether it succeeds or fails; SO_ERROR
        // tells which.
        if (errno == EINPROGRESS && WaitReady(fd, POLLOUT, deadline)
            && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return wire;
    }
    return {};
}

bool TWire::Open() const
{
    return FFd >= 0;
}

bool TWire::Send(std::string_view bytes, const QDeadlineTimer& deadline) const
{
    return SendAll(FFd, bytes, deadline);
}

bool TWire::ReceiveAtLeast(std::string& bytes, std::size_t size, const QDeadlineTimer& deadline) const
{
    std::array<char, 4096> buffer{};
    // Bytes already held count, and a read may overshoot: with size 8 and 3 held, 20 arriving
    // leave 23, the surplus kept for the caller.
    while (bytes.size() < size) {
        const ssize_t got = recv(FFd, buffer.data(), buffer.size(), 0);
        if (got > 0)
            bytes.append(buffer.data(), static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EAGAIN && errno != EINTR)
            || (errno == EAGAIN && !WaitReady(FFd, POLLIN, deadline)))
            return false;
    }
    return true;
}
