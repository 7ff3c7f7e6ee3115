// A peer of the running copy's hand-over socket that misbehaves, for the end-to-end tests.
//
//   hostile_peer SOCKET silent|trickle|flood|garbage COUNT SECONDS LIMIT_MS
//       keeps COUNT connections of that kind open for SECONDS, opening a new one each time
//       the running copy drops one; fails when a connection stays open longer than LIMIT_MS.
//       silent sends nothing, trickle sends the start of a message a byte every 50 ms,
//       flood sends far more than a message may hold, garbage sends random bytes ended like
//       a message, handover sends a well-formed message with a long startup id (a flood of
//       hand-overs), hold sends nothing and opens no new connection for one dropped.
//   hostile_peer SOCKET hello
//       sends a well-formed message and fails unless the running copy answers it.
//
// It prints how many connections were dropped and the longest any stayed open.
#include "app/guard/handover.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class TKind { Silent, Trickle, Flood, Garbage, HandOver, Hold };

struct TPeer {
    int Fd = -1;
    Clock::time_point Opened;
    std::size_t Sent = 0; // bytes trickled so far
};

constexpr auto TrickleInterval = std::chrono::milliseconds(50);

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "hostile_peer: %s\n", what.c_str());
    std::exit(1);
}

int Connect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        Fail(std::string("socket: ") + std::strerror(errno));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        Fail("socket path too long");
    std::copy(path.begin(), path.end(), address.sun_path);
    // A full backlog makes a non-blocking connect fail with EAGAIN: wait for the running copy
    // to accept, as a blocking connect would.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EAGAIN || Clock::now() > deadline)
            Fail("connect " + path + ": " + std::strerror(errno));
        usleep(1000);
    }
    return fd;
}

// Writes what the socket takes now; false once the running copy has closed it.
bool Send(int fd, std::string_view bytes)
{
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return sent >= 0 || errno == EAGAIN;
}

// True when the running copy has closed the connection; reads and drops whatever it sent.
bool Closed(int fd)
{
    char buffer[256];
    for (;;) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got == 0)
            return true;
        if (got < 0)
            return errno != EAGAIN;
    }
}

std::string Garbage(std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(512, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(random));
    return bytes + "\n\n";
}

// A launch's startup id as long as a token may be, so that each hand-over costs the window
// manager as many startup messages as it can.
std::string StartupId(long launch)
{
    const std::string time = "_TIME" + std::to_string(1000 + launch);
    return "flood-" + std::string(MaxTokenSize - 6 - time.size(), 'x') + time;
}

TPeer Open(const std::string& path, TKind kind, std::mt19937& random)
{
    static long launches = 0;
    TPeer peer{Connect(path), Clock::now()};
    if (kind == TKind::Garbage)
        Send(peer.Fd, Garbage(random));
    if (kind == TKind::HandOver)
        Send(peer.Fd, FormatHandOver({"", StartupId(++launches)}));
    return peer;
}

TKind Kind(const std::string& name)
{
    if (name == "silent")
        return TKind::Silent;
    if (name == "trickle")
        return TKind::Trickle;
    if (name == "flood")
        return TKind::Flood;
    if (name == "garbage")
        return TKind::Garbage;
    if (name == "handover")
        return TKind::HandOver;
    if (name == "hold")
        return TKind::Hold;
    Fail("unknown kind " + name);
}

int Attack(const std::string& path, TKind kind, int count, int seconds, int limitMs)
{
    // One descriptor for each connection, and a few to spare.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, count + 16));
    setrlimit(RLIMIT_NOFILE, &files);

    std::mt19937 random(1);
    // The start of a message, then a token that never ends.
    const std::string start = FormatHandOver({});
    const std::string flood = start.substr(0, start.find('=') + 1) + std::string(4 * MaxHandOverSize, 'A');
    std::vector<TPeer> peers;
    peers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        peers.push_back(Open(path, kind, random));

    const auto limit = std::chrono::milliseconds(limitMs);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    long dropped = 0;
    Clock::duration longest{};
    while (Clock::now() < end) {
        std::vector<pollfd> polled;
        polled.reserve(peers.size());
        for (const TPeer& peer : peers)
            polled.push_back({peer.Fd, static_cast<short>(POLLIN | (kind == TKind::Flood ? POLLOUT : 0)), 0});
        // A dropped peer held is left out (a negative descriptor is not polled).
        poll(polled.data(), polled.size(), 10);
        const auto now = Clock::now();
        for (std::size_t i = 0; i < peers.size(); ++i) {
            TPeer& peer = peers[i];
            if (peer.Fd < 0)
                continue;
            const short events = polled[i].revents;
            bool closed = (events & (POLLIN | POLLHUP | POLLERR)) != 0 && Closed(peer.Fd);
            if (!closed && kind == TKind::Flood && (events & POLLOUT) != 0)
                closed = !Send(peer.Fd, flood);
            if (!closed && kind == TKind::Trickle
                && now - peer.Opened >= TrickleInterval * static_cast<long>(peer.Sent + 1))
                closed = !Send(peer.Fd, std::string_view(flood).substr(peer.Sent++, 1));
            if (closed) {
                longest = std::max(longest, now - peer.Opened);
                ++dropped;
                close(peer.Fd);
                peer = kind == TKind::Hold ? TPeer{} : Open(path, kind, random);
            } else if (now - peer.Opened > limit) {
                Fail("a " + std::to_string(limitMs) + " ms old connection is still open");
            }
        }
    }
    for (const TPeer& peer : peers)
        if (peer.Fd >= 0)
            close(peer.Fd);
    std::printf("%ld connections dropped, the longest after %lld ms\n",
        dropped,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()));
    if (dropped < count)
        Fail("the running copy dropped fewer connections than were opened at once");
    return 0;
}

int Hello(const std::string& path)
{
    const int fd = Connect(path);
    if (!Send(fd, FormatHandOver({})))
        Fail(std::string("send: ") + std::strerror(errno));
    std::string answer;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        pollfd polled{fd, POLLIN, 0};
        poll(&polled, 1, 10);
        char buffer[64];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got == 0)
            break;
        if (got > 0)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (answer != HandOverAnswer)
        Fail("the running copy answered '" + answer + "'");
    std::printf("answered\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[1] == "hello")
        return Hello(args[0]);
    if (args.size() == 5) {
        return Attack(args[0], Kind(args[1]), std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]));
    }
    Fail("usage: hostile_peer SOCKET silent|trickle|flood|garbage|handover|hold COUNT SECONDS LIMIT_MS | "
         "hostile_peer SOCKET hello");
}
