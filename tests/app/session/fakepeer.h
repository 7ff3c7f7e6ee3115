// A peer for the probes to meet, on a socket of its own, answering each connection in a
// thread of its own as it is told: not at all, with the first line of a bus only, with
// garbage, as a bus (or one that rejects the authentication, answers in pieces or out of
// order), as an X server or as a Wayland compositor. It stops with the object.
#pragma once

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

enum class TFakeKind {
    Silent,
    AuthOnly, // answers the authentication, then nothing
    Garbage,
    Bus, // answers Hello, and GetAddress with the address it is given, if any ("!": an error)
    Rejecting, // rejects the authentication, then answers what follows as a bus all the same
    Piecemeal, // a bus whose every reply comes in pieces, the first with what came before
    Reversed, // a bus that answers Hello only after the call that follows it
    X11,
    Wayland, // announces the globals named in the address, apart by spaces, then ends the round trip
};

class TFakePeer {
public:
    // Listens at a path in a directory of its own (Path()), at the abstract name given, or
    // on a free TCP port of 127.0.0.1 (Port()).
    enum class TWhere { Path, Abstract, Tcp };

    TFakePeer(TFakeKind kind, TWhere where, const std::string& abstractName = {}, std::string address = {})
        : FKind(kind)
        , FAddress(std::move(address))
    {
        if (where == TWhere::Tcp) {
            FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof local;
            Check(bind(FListener, AsAddress(&local), sizeof local));
            Check(getsockname(FListener, static_cast<sockaddr*>(static_cast<void*>(&local)), &size));
            FPort = ntohs(local.sin_port);
        } else {
            FListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un local{};
            local.sun_family = AF_UNIX;
            socklen_t size = sizeof local;
            if (where == TWhere::Path) {
                FPath = FDir.filePath(QStringLiteral("peer")).toStdString();
                std::strncpy(local.sun_path, FPath.c_str(), sizeof local.sun_path - 1);
            } else {
                std::memcpy(local.sun_path + 1, abstractName.data(), abstractName.size());
                size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
            }
            Check(bind(FListener, AsAddress(&local), size));
        }
        Check(listen(FListener, 16));
        FThread = std::thread([this] { Serve(); });
    }

    ~TFakePeer()
    {
        FStop = true;
        FThread.join();
        close(FListener);
    }

    TFakePeer(const TFakePeer&) = delete;
    TFakePeer& operator=(const TFakePeer&) = delete;

    const std::string& Path() const { return FPath; }
    int Port() const { return FPort; }

private:
    static void Check(int result)
    {
        if (result != 0)
            throw std::system_error(errno, std::generic_category(), "the fake peer cannot listen");
    }

    static const sockaddr* AsAddress(const void* address) { return static_cast<const sockaddr*>(address); }

    // Waits a little for bytes; false once the peer is to stop or the connection ended.
    bool Receive(int fd, std::string& bytes, std::size_t size)
    {
        while (bytes.size() < size) {
            pollfd ready{fd, POLLIN, 0};
            if (FStop)
                return false;
            if (poll(&ready, 1, 20) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    static std::uint32_t Get32(const std::string& bytes, std::size_t at)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    }

    static void Put32(std::string& bytes, std::uint32_t value)
    {
        std::string raw(sizeof value, '\0');
        std::memcpy(raw.data(), &value, sizeof value);
        bytes.append(raw);
    }

    // A method return to serial holding text as a string.
    static std::string Reply(std::uint32_t serial, const std::string& text)
    {
        std::string body;
        Put32(body, static_cast<std::uint32_t>(text.size()));
        body.append(text).push_back('\0');
        std::string fields{'\5', '\1', 'u', '\0'};
        Put32(fields, serial);
        fields.append({'\10', '\1', 'g', '\0', '\1', 's', '\0', '\0'});
        std::string message{'l', '\2', '\0', '\1'};
        Put32(message, static_cast<std::uint32_t>(body.size()));
        Put32(message, 1000 + serial);
        Put32(message, static_cast<std::uint32_t>(fields.size() - 2));
        message.append(fields);
        message.resize((message.size() + 7) / 8 * 8, '\0');
        return message + body;
    }

    void Answer(int fd)
    {
        std::string in;
        if (FKind == TFakeKind::Silent || !Receive(fd, in, 1))
            return;
        std::string out;
        if (FKind == TFakeKind::X11) {
            out = std::string(8, '\0');
        } else if (FKind == TFakeKind::Wayland) {
            // get_registry, then sync, each naming its new object.
            if (!Receive(fd, in, 24))
                return;
            std::istringstream globals(FAddress);
            std::uint32_t number = 0;
            for (std::string name; globals >> name;) {
                std::string global;
                Put32(global, ++number);
                Put32(global, static_cast<std::uint32_t>(name.size() + 1));
                global.append(name).resize((global.size() + 1 + 3) / 4 * 4, '\0');
                Put32(global, 1);
                Put32(out, Get32(in, 8));
                Put32(out, static_cast<std::uint32_t>(global.size() + 8) << 16);
                out += global;
            }
            Put32(out, Get32(in, 20));
            Put32(out, 12U << 16);
            Put32(out, 1);
        } else if (FKind == TFakeKind::Garbage) {
            out = "garbage and more garbage\r\n";
        } else {
            std::size_t end = 0;
            while ((end = in.find("\r\n")) == std::string::npos)
                if (!Receive(fd, in, in.size() + 1))
                    return;
            // What follows the line in the same write is the client's next words, kept as a
            // bus keeps them.
            in.erase(0, end + 2);
            out = FKind == TFakeKind::Rejecting ? "REJECTED EXTERNAL\r\n"
                                                : "OK 0123456789abcdef0123456789abcdef\r\n";
        }
        const bool bus = FKind == TFakeKind::Bus || FKind == TFakeKind::Rejecting
            || FKind == TFakeKind::Piecemeal || FKind == TFakeKind::Reversed;
        if (FKind != TFakeKind::Piecemeal) {
            send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            out.clear();
        }
        if (!bus || !Receive(fd, in, 7) || !in.starts_with("BEGIN\r\n"))
            return;
        in.erase(0, 7);
        std::string held;
        while (Receive(fd, in, 16)) {
            const std::size_t length = (16 + Get32(in, 12) + 7) / 8 * 8 + Get32(in, 4);
            if (!Receive(fd, in, length))
                return;
            const std::string message = in.substr(0, length);
            in.erase(0, length);
            // Without an address to give, a call for it is never answered.
            if (message.find("GetAddress") != std::string::npos && FAddress.empty())
                continue;
            std::string answer = Reply(
                Get32(message, 8), message.find("GetAddress") != std::string::npos ? FAddress : ":1.7");
            // "!" for an error in answer, as for a service that is not there.
            if (message.find("GetAddress") != std::string::npos && FAddress == "!")
                answer[1] = '\3';
            if (FKind == TFakeKind::Reversed && message.find("Hello") != std::string::npos) {
                held = answer;
                continue;
            }
            answer += held;
            held.clear();
            if (FKind == TFakeKind::Piecemeal) {
                // Cut twice inside the fixed part and once inside the header fields, the first
                // piece with the OK line if that is still to go, each after the client has
                // surely read the one before.
                for (const std::size_t piece : {5, 5, 10}) {
                    out += answer.substr(0, piece);
                    send(fd, out.data(), out.size(), MSG_NOSIGNAL);
                    out.clear();
                    answer.erase(0, piece);
                    poll(nullptr, 0, 20);
                }
            }
            send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    }

    void Hold(int fd)
    {
        std::string ignored;
        while (Receive(fd, ignored, ignored.size() + 1)) {}
    }

    void Serve()
    {
        std::vector<std::thread> answering;
        while (!FStop) {
            pollfd ready{FListener, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0)
                continue;
            const int fd = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                answering.emplace_back([this, fd] {
                    Answer(fd);
                    Hold(fd);
                    close(fd);
                });
        }
        for (std::thread& each : answering)
            each.join();
    }

    TFakeKind FKind;
    std::string FAddress;
    QTemporaryDir FDir;
    std::string FPath;
    int FPort = 0;
    int FListener = -1;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};
