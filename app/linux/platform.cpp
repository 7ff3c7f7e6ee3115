#include "app/linux/platform.h"

#include "app/linux/deadline.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <future>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// More than any hosts file holds; the rest of a larger one is not read.
constexpr qint64 MaxHostsSize = 1 << 20;

QString Shown(const QByteArray& path)
{
    return QString::fromLocal8Bit(path);
}

QString SystemError(const QByteArray& path)
{
    return Shown(path) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Empty when fd is a directory (or a regular file with no other name) of this user's that
// nobody else may write to, else why not.
QString CheckOwned(int fd, const QByteArray& path, bool directory)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return SystemError(path);
    if (directory ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))
        return Shown(path)
            + (directory ? QStringLiteral(" is not a directory") : QStringLiteral(" is not a regular file"));
    if (status.st_uid != geteuid())
        return Shown(path) + QStringLiteral(" belongs to another user");
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Shown(path) + QStringLiteral(" is writable by other users");
    // A hard link would let whoever made it hold the lock through a file of their own choosing.
    if (!directory && status.st_nlink != 1)
        return Shown(path) + QStringLiteral(" has other names (hard links)");
    return {};
}

// The directory, opened for openat; -1 with error set when it is not fit for the lock.
int OpenPrivateDir(const QByteArray& dir, QString& error)
{
    if (!dir.startsWith('/')) {
        error = dir.isEmpty() ? QStringLiteral("no runtime directory")
                              : Shown(dir) + QStringLiteral(" is not an absolute path");
        return -1;
    }
    const int fd = open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError(dir);
        return -1;
    }
    error = CheckOwned(fd, dir, true);
    if (!error.isEmpty()) {
        close(fd);
        return -1;
    }
    return fd;
}

// The socket address of path; false when there is none: the path is empty (the address
// would name an abstract socket instead), holds a zero byte (the kernel would stop there) or
// is too long.
bool LocalAddress(const QByteArray& path, sockaddr_un& address)
{
    if (path.isEmpty() || path.contains('\0')
        || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), std::begin(address.sun_path));
    return true;
}

const sockaddr* AsAddress(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

int LocalSocket()
{
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// A connection to whoever listens at the first length bytes of address, or -1. A local
// connection is made at once or not at all (EAGAIN while the listener's queue is full): the
// caller tries again.
int Connect(const sockaddr_un& address, socklen_t length)
{
    const int fd = LocalSocket();
    if (fd < 0)
        return -1;
    if (connect(fd, AsAddress(address), length) == 0)
        return fd;
    close(fd);
    return -1;
}

} // namespace

TLockFile ClaimLockFile(const QByteArray& dir, const QByteArray& name)
{
    TLockFile lock;
    const int dirFd = OpenPrivateDir(dir, lock.Error);
    if (dirFd < 0)
        return lock;
    const QByteArray path = dir + '/' + name;
    const int fd
        = openat(dirFd, name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        lock.Error = SystemError(path);
    close(dirFd);
    if (fd < 0)
        return lock;

    lock.Error = CheckOwned(fd, path, false);
    if (lock.Error.isEmpty()) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.Claim = TClaim::Claimed;
            lock.Fd = fd;
            return lock;
        }
        if (errno == EWOULDBLOCK)
            lock.Claim = TClaim::Held;
        else
            lock.Error = SystemError(path);
    }
    close(fd);
    return lock;
}

void ReleaseLockFile(int fd)
{
    close(fd);
}

bool PeerIsThisUser(qintptr socketDescriptor)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == geteuid();
}

int ListenLocal(const QByteArray& path, QString& error)
{
    sockaddr_un address{};
    if (!LocalAddress(path, address)) {
        error = Shown(path)
            + QStringLiteral(": the name is too long for a socket, or empty, or holds a zero byte");
        return -1;
    }
    const int fd = LocalSocket();
    if (fd < 0) {
        error = SystemError(path);
        return -1;
    }
    // The socket file is made this user's alone as bind creates it: setting its mode by name
    // afterwards would follow whatever stood at that name by then.
    const mode_t umasked = umask(S_IRWXG | S_IRWXO | S_IXUSR);
    const bool bound = bind(fd, AsAddress(address), sizeof address) == 0;
    umask(umasked);
    if (bound && listen(fd, SOMAXCONN) == 0)
        return fd;
    error = SystemError(path);
    if (bound)
        unlink(address.sun_path);
    close(fd);
    return -1;
}

int AcceptLocal(int listener, bool& outOfDescriptors)
{
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    outOfDescriptors = fd < 0 && (errno == EMFILE || errno == ENFILE);
    return fd;
}

int DescriptorLimit()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::min<rlim_t>(files.rlim_cur, std::numeric_limits<int>::max()));
}

int ConnectLocal(const QByteArray& path)
{
    sockaddr_un address{};
    return LocalAddress(path, address) ? Connect(address, sizeof address) : -1;
}

bool ReceiveLocal(int fd, std::string& bytes, std::size_t limit, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    std::array<char, 512> buffer{};
    while (bytes.size() < limit) {
        const ssize_t got = recv(fd, buffer.data(), std::min(buffer.size(), limit - bytes.size()), 0);
        if (got > 0)
            bytes.append(buffer.data(), static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        else if (errno == EAGAIN && !WaitReady(fd, POLLIN, deadline))
            return true;
    }
    return true;
}

bool SendLocal(int fd, std::string_view bytes, int waitMs)
{
    return SendAll(fd, bytes, QDeadlineTimer(waitMs));
}

void CloseLocal(int fd)
{
    close(fd);
}

void RemoveLocal(const QByteArray& path)
{
    unlink(path.constData());
}

int ConnectAbstract(const QByteArray& name)
{
    sockaddr_un address{};
    // The name starts after a zero byte and takes no terminator of its own.
    if (static_cast<std::size_t>(name.size()) + 1 > sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), std::next(std::begin(address.sun_path)));
    return Connect(address,
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(name.size())));
}

unsigned CurrentUser()
{
    return getuid();
}

std::string HostName()
{
    // One byte more than any host name, so that the name always ends in a zero byte.
    std::array<char, 256> name{};
    return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : std::string();
}

const char* const* ProcessEnvironment()
{
    return environ;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

TThisMachine ReadThisMachine()
{
    TThisMachine machine;
    machine.Name = HostName();
    QFile hosts(QStringLiteral("/etc/hosts"));
    if (hosts.open(QIODevice::ReadOnly))
        machine.Hosts = hosts.read(MaxHostsSize).toStdString();
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
            std::array<char, INET6_ADDRSTRLEN> text{};
            const void* address = nullptr;
            if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET)
                address = &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
            else if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET6)
                address = &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
            if (address != nullptr
                && inet_ntop(i->ifa_addr->sa_family, address, text.data(), text.size()) != nullptr)
                machine.Addresses.push_back(NumericAddress(text.data()));
        }
        freeifaddrs(interfaces);
    }
    return machine;
}

std::string NumericAddress(const std::string& text)
{
    std::array<char, INET6_ADDRSTRLEN> written{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return inet_ntop(AF_INET, &v4, written.data(), written.size());
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1)
        return {};
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        std::memcpy(&v4, &v6.s6_addr[12], sizeof v4);
        return inet_ntop(AF_INET, &v4, written.data(), written.size());
    }
    return inet_ntop(AF_INET6, &v6, written.data(), written.size());
}

std::optional<TFileId> SocketFile(const QByteArray& path, int waitMs)
{
    const auto look = [path]() -> std::optional<TFileId> {
        struct stat status {};
        if (stat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
            return std::nullopt;
        return TFileId{status.st_dev, status.st_ino};
    };
    // A file system that stopped answering (a network one) would hold stat for ever: it runs on
    // a thread of its own, left behind if it takes too long. Without a thread to spare, here.
    auto task = std::make_shared<std::packaged_task<std::optional<TFileId>()>>(look);
    std::future<std::optional<TFileId>> found = task->get_future();
    try {
        std::thread([task] { (*task)(); }).detach();
    } catch (const std::system_error&) {
        return look();
    }
    if (found.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready)
        return std::nullopt;
    return found.get();
}
