// Connections to the peers start-up probes, each call bounded by a deadline: local sockets
// by path or abstract name, and TCP by host and port, the host's name looked up in the
// background so that a name server that never answers cannot hold the start.
#pragma once

#include <QDeadlineTimer>

#include <string>
#include <string_view>

// A connection, closed with the object.
class TWire {
public:
    TWire() = default;
    explicit TWire(int fd);
    ~TWire();
    TWire(TWire&& other) noexcept;
    TWire& operator=(TWire&& other) noexcept;
    TWire(const TWire&) = delete;
    TWire& operator=(const TWire&) = delete;

    // A connection to whoever listens at the socket path, or the abstract socket name, or
    // the TCP host and port; not Open() when nobody does, or not before the deadline.
    static TWire Local(const std::string& path);
    static TWire Abstract(const std::string& name);
    static TWire Tcp(const std::string& host, const std::string& port, const QDeadlineTimer& deadline);

    bool Open() const;

    // Sends all of bytes; false when they could not all go before the deadline.
    bool Send(std::string_view bytes, const QDeadlineTimer& deadline) const;

    // Appends what arrives to bytes until it holds at least size bytes; false when the peer
    // hung up first or the deadline passed.
    bool ReceiveAtLeast(std::string& bytes, std::size_t size, const QDeadlineTimer& deadline) const;

private:
    int FFd = -1;
};
