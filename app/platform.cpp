/*
 * Claims a lock on a file in a directory that only this user may write to, and compares a socket
 * peer's user with this one. The directory and the lock file both go through CheckOwned, which
 * looks at the open descriptor and not the path, so what was checked is what gets used. Errors
 * travel as text, empty meaning none.
 */
#include "platform.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must run before another call can change it.
QString SystemError(const QString& what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Empty when fd is a directory (or a regular file) of this user's that nobody else may
// write to, else why not.
QString CheckOwned(int fd, const QString& path, bool directory)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return SystemError(path);
    if (directory ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))
        return path
            + (directory ? QStringLiteral(" is not a directory") : QStringLiteral(" is not a regular file"));
    if (status.st_uid != geteuid())
        return path + QStringLiteral(" belongs to another user");
    // Mode 0755 passes, 0770 does not: reading by others is allowed.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return path + QStringLiteral(" is writable by other users");
    return {};
}

// The directory, opened for openat; -1 with error set when it is not fit for the lock.
int OpenPrivateDir(const QString& dir, QString& error)
{
    if (dir.isEmpty()) {
        error = QStringLiteral("no runtime directory");
        return -1;
    }
    const int fd = open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

} // namespace

QString CheckPrivateDir(const QString& dir)
{
    QString error;
    const int fd = OpenPrivateDir(dir, error);
    if (fd >= 0)
        close(fd);
    return error;
}

TLockFile ClaimLockFile(const QString& dir, const QString& name)
{
    TLockFile lock;
    const int dirFd = OpenPrivateDir(dir, lock.Error);
    if (dirFd < 0)
        return lock;
    const QString path = dir + QLatin1Char('/') + name;
    // Opening relative to dirFd stays in the directory just checked, even if its path is renamed
    // meanwhile.
    const int fd = openat(dirFd,
        QFile::encodeName(name).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
        S_IRUSR | S_IWUSR);
    // The text is made before close(dirFd), which may overwrite errno.
    if (fd < 0)
        lock.Error = SystemError(path);
    close(dirFd);
    if (fd < 0)
        return lock;

    // O_CREAT leaves the owner and mode of an existing file as they were, hence the check.
    lock.Error = CheckOwned(fd, path, false);
    if (lock.Error.isEmpty()) {
        // LOCK_NB makes a held lock fail at once instead of waiting for its holder.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.Claim = TClaim::Claimed;
            lock.Fd = fd;
            return lock;
        }
        // Held leaves Error empty; other failures keep Claim at Failed.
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
    // A failed query counts as another user.
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == geteuid();
}
