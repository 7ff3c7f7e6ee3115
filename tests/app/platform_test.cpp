// The lock in the private runtime directory, the local socket beside it and the check of its
// peers.
#include "platform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tries the directory check, the lock file and the local socket on real files and sockets, in a
// temporary directory made anew for each test that needs one. RuntimeDir supplies a directory of
// mode 0700, and LocalSocket adds a listener, a client and the accepted end to it. A lock stays
// held until its descriptor is released, so the order of claims and releases matters. Cases that
// need a file or directory of another user, here Nobody, run only as root, since chown demands it.
constexpr uid_t Nobody = 65534;

class RuntimeDir : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temporary.isValid());
        Dir = Temporary.path() + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkdir(Dir));
        // The umask can take bits away from what mkdir asks for, so the mode is set outright.
        ASSERT_EQ(chmod(Path(Dir), 0700), 0);
    }

    // The system calls take bytes, not a QString. The returned array is a temporary that lives
    // until the end of the calling expression, long enough for a single call.
    static QByteArray Path(const QString& path) { return QFile::encodeName(path); }

    QTemporaryDir Temporary;
    QString Dir;
};

struct TMode {
    mode_t Mode;
    bool Private;
};

// GoogleTest finds this by the type's namespace and shows a failing mode in octal, 0755 as 755, as
// it is written in the table.
void PrintTo(const TMode& c, std::ostream* os)
{
    *os << std::oct << c.Mode;
}

// The group's and others' write bits decide: 0755 & 022 is 0 and passes, 0770 & 022 is 020 and
// 0707 & 022 is 002, so both fail. The sticky bit of 01777 does not make up for them.
const TMode Modes[] = {
    {0700, true},
    {0755, true},
    {0500, true},
    {0770, false},
    {0707, false},
    {0777, false},
    {01777, false},
};

class DirModes : public RuntimeDir, public testing::WithParamInterface<TMode> {};

TEST_P(DirModes, OnlyTheOwnerMayWrite)
{
    ASSERT_EQ(chmod(Path(Dir), GetParam().Mode), 0);
    EXPECT_EQ(CheckPrivateDir(Dir).isEmpty(), GetParam().Private) << CheckPrivateDir(Dir).toStdString();
    // A private directory its owner may not write to holds no lock file, unless the owner is
    // root, whom the mode does not stop.
    const bool writable = (GetParam().Mode & S_IWUSR) != 0 || geteuid() == 0;
    // For 0500 the owner's write bit is missing, so an ordinary user passes the directory check
    // yet still gets Failed, while root gets the lock.
    EXPECT_EQ(ClaimLockFile(Dir, QStringLiteral("q.lock")).Claim == TClaim::Failed,
        !(GetParam().Private && writable));
    chmod(Path(Dir), 0700);
}

INSTANTIATE_TEST_SUITE_P(Modes, DirModes, testing::ValuesIn(Modes));

TEST_F(RuntimeDir, MissingOrNotADirectoryIsRefused)
{
    EXPECT_FALSE(CheckPrivateDir(QString()).isEmpty());
    EXPECT_FALSE(CheckPrivateDir(Dir + QStringLiteral("/missing")).isEmpty());
    // Opening creates the file; without it the path would only repeat the missing case.
    QFile file(Dir + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(CheckPrivateDir(file.fileName()).isEmpty());
}

TEST_F(RuntimeDir, AnotherUsersDirectoryIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a directory to another user";
    // The mode stays 0700, so the owner alone is the ground for refusal.
    ASSERT_EQ(chown(Path(Dir), Nobody, Nobody), 0);
    EXPECT_FALSE(CheckPrivateDir(Dir).isEmpty());
    EXPECT_EQ(ClaimLockFile(Dir, QStringLiteral("q.lock")).Claim, TClaim::Failed);
}

TEST_F(RuntimeDir, OneHolderAtATime)
{
    const TLockFile first = ClaimLockFile(Dir, QStringLiteral("q.lock"));
    ASSERT_EQ(first.Claim, TClaim::Claimed) << first.Error.toStdString();
    // The second claim comes from the same process, so a lock owned by the process, such as
    // fcntl's F_SETLK, would wrongly be granted here.
    EXPECT_EQ(ClaimLockFile(Dir, QStringLiteral("q.lock")).Claim, TClaim::Held);
    // Another name is another lock.
    const TLockFile other = ClaimLockFile(Dir, QStringLiteral("r.lock"));
    EXPECT_EQ(other.Claim, TClaim::Claimed);
    ReleaseLockFile(other.Fd);

    ReleaseLockFile(first.Fd);
    // Were the file removed on release, one process could hold the old file while another locked a
    // new one of the same name.
    EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("/q.lock"))) << "the lock file stays";
    const TLockFile again = ClaimLockFile(Dir, QStringLiteral("q.lock"));
    EXPECT_EQ(again.Claim, TClaim::Claimed);
    ReleaseLockFile(again.Fd);
    struct stat status {};
    ASSERT_EQ(stat(Path(Dir + QStringLiteral("/q.lock")), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
}

TEST_F(RuntimeDir, ALockFileThatIsNotAPlainFileOfOursIsRefused)
{
    // The link's target does not exist, so an open that followed the link would create it, which
    // the check below would notice.
    ASSERT_TRUE(
        QFile::link(Temporary.path() + QStringLiteral("/elsewhere"), Dir + QStringLiteral("/link.lock")));
    EXPECT_EQ(ClaimLockFile(Dir, QStringLiteral("link.lock")).Claim, TClaim::Failed);
    EXPECT_FALSE(QFileInfo::exists(Temporary.path() + QStringLiteral("/elsewhere")))
        << "the link was followed";

    ASSERT_TRUE(QDir(Dir).mkdir(QStringLiteral("dir.lock")));
    EXPECT_EQ(ClaimLockFile(Dir, QStringLiteral("dir.lock")).Claim, TClaim::Failed);

    // Root can open the file whatever its mode, so only a check of the owner can refuse it.
    if (geteuid() == 0) {
        QFile theirs(Dir + QStringLiteral("/theirs.lock"));
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        ASSERT_EQ(chown(Path(theirs.fileName()), Nobody, Nobody), 0);
        EXPECT_EQ(ClaimLockFile(Dir, QStringLiteral("theirs.lock")).Claim, TClaim::Failed);
    }
}

// Both ends of a connection must be non-blocking, so the running copy never waits on a peer,
// and close-on-exec, so no program it starts inherits them.
void ExpectNonBlockingAndCloseOnExec(int fd)
{
    // O_NONBLOCK belongs to the open file and FD_CLOEXEC to the descriptor, hence the two
    // different queries.
    EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

class LocalSocket : public RuntimeDir {
protected:
    // One thread can do all this because connecting completes once the connection is queued at the
    // listener; accepting then finds it waiting.
    void SetUp() override
    {
        RuntimeDir::SetUp();
        SocketPath = Dir + QStringLiteral("/q.socket");
        QString error;
        Listener = ListenLocal(SocketPath, error);
        ASSERT_GE(Listener, 0) << error.toStdString();
        Client = ConnectLocal(SocketPath);
        ASSERT_GE(Client, 0);
        Server = AcceptLocal(Listener);
        ASSERT_GE(Server, 0);
    }

    // This runs even when SetUp stops halfway. A descriptor of -1 was never opened, or was closed
    // by the test itself, and is passed over.
    void TearDown() override
    {
        for (const int fd : {Server, Client, Listener})
            if (fd >= 0)
                CloseLocal(fd);
    }

    QString SocketPath;
    int Listener = -1;
    int Client = -1;
    int Server = -1;
};

TEST_F(LocalSocket, OnlyTheOwnerMayConnectAndBothEndsSeeTheSameUser)
{
    struct stat status {};
    ASSERT_EQ(lstat(Path(SocketPath), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    EXPECT_TRUE(PeerIsThisUser(Client));
    EXPECT_TRUE(PeerIsThisUser(Server));
    for (const int fd : {Listener, Client, Server})
        ExpectNonBlockingAndCloseOnExec(fd);
    // The fixture has already taken the only queued connection, and a non-blocking listener
    // returns at once instead of waiting.
    EXPECT_EQ(AcceptLocal(Listener), -1) << "a second connection out of nowhere";
}

TEST_F(LocalSocket, BytesArriveUpToTheLimitAndAHangUpIsSeen)
{
    ASSERT_TRUE(SendLocal(Client, "QUINDLE", 1000));
    std::string received;
    // The limit counts the whole string, not the bytes added: 4 stops at "QUIN", and the next call
    // with 100 appends "DLE". The result tells whether the peer is still there, so a wait that
    // brings nothing is still true.
    EXPECT_TRUE(ReceiveLocal(Server, received, 4, 1000));
    EXPECT_EQ(received, "QUIN");
    EXPECT_TRUE(ReceiveLocal(Server, received, 100, 0));
    EXPECT_EQ(received, "QUINDLE");
    EXPECT_TRUE(ReceiveLocal(Server, received, 100, 50)) << "nothing more came, but nobody hung up";
    EXPECT_EQ(received, "QUINDLE");

    CloseLocal(Client);
    Client = -1;
    EXPECT_FALSE(ReceiveLocal(Server, received, 100, 1000));
    // Writing to a closed peer raises SIGPIPE by default, which would end the test program, so the
    // call must hold the signal back as well as return false.
    EXPECT_FALSE(SendLocal(Server, "OK\n", 0)) << "sent to a peer that has gone";
}

TEST_F(LocalSocket, NobodyIsReachedOnceTheListenerAndItsFileAreGone)
{
    CloseLocal(Listener);
    Listener = -1;
    // The socket's file outlives the listener, so this attempt finds the file but nobody behind
    // it; the later one finds no file.
    EXPECT_EQ(ConnectLocal(SocketPath), -1);
    RemoveLocal(SocketPath);
    EXPECT_FALSE(QFileInfo::exists(SocketPath));
    EXPECT_EQ(ConnectLocal(SocketPath), -1);
}

TEST_F(RuntimeDir, AListenerThatCannotBeSetUpSaysWhyAndLeavesNothing)
{
    // A Unix socket address on Linux has room for 108 bytes of path, which 200 letters exceed.
    const QString tooLong = Dir + QLatin1Char('/') + QString(200, QLatin1Char('q'));
    const QString taken = Dir + QStringLiteral("/taken");
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& path : {tooLong, taken, Dir + QStringLiteral("/missing/q.socket")}) {
        QString error;
        EXPECT_EQ(ListenLocal(path, error), -1) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(tooLong));
    EXPECT_TRUE(QFileInfo::exists(taken)) << "a file in the way was removed";
    EXPECT_EQ(ConnectLocal(tooLong), -1);
}

TEST(PeerCredentials, TheSameUserIsRecognised)
{
    // A socket pair has peer credentials without any path or listener. The invalid descriptor
    // below must count as a stranger, not as this user.
    int pair[2] = {-1, -1};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerIsThisUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(PeerIsThisUser(-1));
}

} // namespace
