// The lock in the private runtime directory, the local socket beside it and the check of its
// peers, connections by abstract name, sends bounded by long deadlines, and whole writes
// through signals.
#include "app/linux/platform.h"
#include "app/linux/wire.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

class RuntimeDir : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temporary.isValid());
        Dir = Temporary.path() + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkdir(Dir));
        ASSERT_EQ(chmod(Path(Dir), 0700), 0);
    }

    static QByteArray Path(const QString& path) { return QFile::encodeName(path); }

    QTemporaryDir Temporary;
    QString Dir;
};

struct TMode {
    const char* Name;
    mode_t Mode;
    bool Private;
};

const TMode Modes[] = {
    {"OwnerOnly", 0700, true},
    {"ReadableByAll", 0755, true},
    {"ReadOnly", 0500, true},
    {"GroupWritable", 0770, false},
    {"OthersWritable", 0707, false},
    {"WritableByAll", 0777, false},
    {"Sticky", 01777, false},
};

class DirModes : public RuntimeDir, public testing::WithParamInterface<TMode> {};

TEST_P(DirModes, OnlyTheOwnerMayWrite)
{
    ASSERT_EQ(chmod(Path(Dir), GetParam().Mode), 0);
    const TLockFile lock = ClaimLockFile(Path(Dir), "q.lock");
    // A private directory its owner may not write to holds no lock file, unless the owner is
    // root, whom the mode does not stop.
    const bool writable = (GetParam().Mode & S_IWUSR) != 0 || geteuid() == 0;
    EXPECT_EQ(lock.Claim == TClaim::Claimed, GetParam().Private && writable) << lock.Error.toStdString();
    EXPECT_EQ(lock.Error.endsWith(QStringLiteral(" is writable by other users")), !GetParam().Private)
        << lock.Error.toStdString();
    EXPECT_EQ(QFileInfo::exists(Dir + QStringLiteral("/q.lock")), GetParam().Private && writable)
        << "a lock file was made in a directory that is not private";
    if (lock.Claim == TClaim::Claimed)
        ReleaseLockFile(lock.Fd);
    chmod(Path(Dir), 0700);
}

INSTANTIATE_TEST_SUITE_P(Modes, DirModes, testing::ValuesIn(Modes), CaseName<TMode>);

TEST_F(RuntimeDir, MissingOrNotADirectoryIsRefused)
{
    // A relative path is refused even where it would name a fit directory.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Temporary.path()));
    const TLockFile relative = ClaimLockFile("runtime", "q.lock");
    QDir::setCurrent(current);
    EXPECT_EQ(relative.Claim, TClaim::Failed);
    EXPECT_FALSE(QFileInfo::exists(Dir + QStringLiteral("/q.lock"))) << "a relative path was followed";

    QFile file(Dir + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QByteArray& dir :
        {QByteArray(), Path(Dir + QStringLiteral("/missing")), Path(file.fileName())}) {
        const TLockFile lock = ClaimLockFile(dir, "q.lock");
        EXPECT_EQ(lock.Claim, TClaim::Failed) << dir.toStdString();
        EXPECT_FALSE(lock.Error.isEmpty()) << dir.toStdString();
    }
}

TEST_F(RuntimeDir, AnotherUsersDirectoryIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a directory to another user";
    ASSERT_EQ(chown(Path(Dir), Nobody, Nobody), 0);
    const TLockFile lock = ClaimLockFile(Path(Dir), "q.lock");
    EXPECT_EQ(lock.Claim, TClaim::Failed);
    EXPECT_TRUE(lock.Error.endsWith(QStringLiteral(" belongs to another user"))) << lock.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Dir + QStringLiteral("/q.lock")));
}

TEST_F(RuntimeDir, OneHolderAtATime)
{
    const TLockFile first = ClaimLockFile(Path(Dir), "q.lock");
    ASSERT_EQ(first.Claim, TClaim::Claimed) << first.Error.toStdString();
    EXPECT_EQ(ClaimLockFile(Path(Dir), "q.lock").Claim, TClaim::Held);
    // Another name is another lock.
    const TLockFile other = ClaimLockFile(Path(Dir), "r.lock");
    EXPECT_EQ(other.Claim, TClaim::Claimed);
    ReleaseLockFile(other.Fd);

    ReleaseLockFile(first.Fd);
    EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("/q.lock"))) << "the lock file stays";
    const TLockFile again = ClaimLockFile(Path(Dir), "q.lock");
    EXPECT_EQ(again.Claim, TClaim::Claimed);
    ReleaseLockFile(again.Fd);
    struct stat status {};
    ASSERT_EQ(stat(Path(Dir + QStringLiteral("/q.lock")), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
}

TEST_F(RuntimeDir, ALockFileThatIsNotAPlainFileOfOursIsRefused)
{
    ASSERT_TRUE(
        QFile::link(Temporary.path() + QStringLiteral("/elsewhere"), Dir + QStringLiteral("/link.lock")));
    EXPECT_EQ(ClaimLockFile(Path(Dir), "link.lock").Claim, TClaim::Failed);
    EXPECT_FALSE(QFileInfo::exists(Temporary.path() + QStringLiteral("/elsewhere")))
        << "the link was followed";

    // A second name for a file elsewhere: whoever made it could hold the lock through it.
    QFile target(Temporary.path() + QStringLiteral("/target"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    ASSERT_EQ(chmod(Path(target.fileName()), 0600), 0);
    ASSERT_EQ(link(Path(target.fileName()), Path(Dir + QStringLiteral("/hard.lock"))), 0);
    EXPECT_EQ(ClaimLockFile(Path(Dir), "hard.lock").Claim, TClaim::Failed);

    ASSERT_TRUE(QDir(Dir).mkdir(QStringLiteral("dir.lock")));
    EXPECT_EQ(ClaimLockFile(Path(Dir), "dir.lock").Claim, TClaim::Failed);

    if (geteuid() == 0) {
        QFile theirs(Dir + QStringLiteral("/theirs.lock"));
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        ASSERT_EQ(chown(Path(theirs.fileName()), Nobody, Nobody), 0);
        EXPECT_EQ(ClaimLockFile(Path(Dir), "theirs.lock").Claim, TClaim::Failed);
    }
}

// Both ends of a connection must be non-blocking, so the running copy never waits on a peer,
// and close-on-exec, so no program it starts inherits them.
void ExpectNonBlockingAndCloseOnExec(int fd)
{
    EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

class LocalSocket : public RuntimeDir {
protected:
    void SetUp() override
    {
        RuntimeDir::SetUp();
        SocketPath = Dir + QStringLiteral("/q.socket");
        QString error;
        Listener = ListenLocal(Path(SocketPath), error);
        ASSERT_GE(Listener, 0) << error.toStdString();
        Client = ConnectLocal(Path(SocketPath));
        ASSERT_GE(Client, 0);
        bool outOfDescriptors = false;
        Server = AcceptLocal(Listener, outOfDescriptors);
        ASSERT_GE(Server, 0);
    }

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
    bool outOfDescriptors = true;
    EXPECT_EQ(AcceptLocal(Listener, outOfDescriptors), -1) << "a second connection out of nowhere";
    EXPECT_FALSE(outOfDescriptors);
}

TEST_F(LocalSocket, BytesArriveUpToTheLimitAndAHangUpIsSeen)
{
    ASSERT_TRUE(SendLocal(Client, "QUINDLE", 1000));
    std::string received;
    EXPECT_TRUE(ReceiveLocal(Server, received, 4, 1000));
    EXPECT_EQ(received, "QUIN");
    EXPECT_TRUE(ReceiveLocal(Server, received, 100, 0));
    EXPECT_EQ(received, "QUINDLE");
    EXPECT_TRUE(ReceiveLocal(Server, received, 100, 50)) << "nothing more came, but nobody hung up";
    EXPECT_EQ(received, "QUINDLE");

    CloseLocal(Client);
    Client = -1;
    EXPECT_FALSE(ReceiveLocal(Server, received, 100, 1000));
    EXPECT_FALSE(SendLocal(Server, "OK\n", 0)) << "sent to a peer that has gone";
}

TEST_F(LocalSocket, AConnectionWithoutADescriptorForItIsToldApart)
{
    const int waiting = ConnectLocal(Path(SocketPath));
    ASSERT_GE(waiting, 0);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    // Every descriptor below the new limit taken.
    rlimit few = before;
    few.rlim_cur = static_cast<rlim_t>(Listener) + 16;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    EXPECT_EQ(DescriptorLimit(), Listener + 16);
    std::vector<int> taken;
    for (int fd = dup(Listener); fd >= 0; fd = dup(Listener))
        taken.push_back(fd);
    bool outOfDescriptors = false;
    EXPECT_EQ(AcceptLocal(Listener, outOfDescriptors), -1);
    EXPECT_TRUE(outOfDescriptors);
    for (const int fd : taken)
        close(fd);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);

    const int accepted = AcceptLocal(Listener, outOfDescriptors);
    EXPECT_GE(accepted, 0) << "the connection waited";
    EXPECT_FALSE(outOfDescriptors);
    CloseLocal(accepted);
    CloseLocal(waiting);
}

TEST_F(LocalSocket, NobodyIsReachedOnceTheListenerAndItsFileAreGone)
{
    CloseLocal(Listener);
    Listener = -1;
    EXPECT_EQ(ConnectLocal(Path(SocketPath)), -1);
    RemoveLocal(Path(SocketPath));
    EXPECT_FALSE(QFileInfo::exists(SocketPath));
    EXPECT_EQ(ConnectLocal(Path(SocketPath)), -1);
}

// An address of path's bytes alone, as the kernel takes it: an empty path would name the
// abstract socket of zero bytes, and a zero byte would end the path early.
TEST_F(LocalSocket, APathThatCannotBeASocketsReachesNobody)
{
    const int zeros = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(zeros, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Another run of these tests may listen there already: that one is as easily reached.
    const bool bound = bind(zeros, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ASSERT_TRUE(bound || errno == EADDRINUSE);
    ASSERT_TRUE(!bound || listen(zeros, 1) == 0);
    EXPECT_EQ(ConnectLocal(""), -1) << "the empty path reached an abstract socket";
    EXPECT_EQ(ConnectLocal(Path(SocketPath) + QByteArray("\0unheard", 8)), -1)
        << "the path was cut at its zero byte";
    close(zeros);
}

TEST_F(RuntimeDir, ANameThatIsNotUtf8IsUsedAsItStands)
{
    const QByteArray dir = Path(Dir) + "/\xff\xfe";
    ASSERT_EQ(mkdir(dir.constData(), 0700), 0);
    const TLockFile lock = ClaimLockFile(dir, "q.lock");
    ASSERT_EQ(lock.Claim, TClaim::Claimed) << lock.Error.toStdString();
    ReleaseLockFile(lock.Fd);
    // Qt's own file names cannot hold these bytes, nor remove them.
    EXPECT_EQ(unlink(dir + "/q.lock"), 0);
    EXPECT_EQ(rmdir(dir.constData()), 0);
}

TEST_F(RuntimeDir, TheSocketIsPrivateWhateverTheUmask)
{
    const mode_t before = umask(0);
    QString error;
    const int listener = ListenLocal(Path(Dir + QStringLiteral("/q.socket")), error);
    EXPECT_EQ(umask(before), 0U) << "the umask was not put back";
    ASSERT_GE(listener, 0) << error.toStdString();
    struct stat status {};
    ASSERT_EQ(lstat(Path(Dir + QStringLiteral("/q.socket")), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    CloseLocal(listener);
}

TEST_F(RuntimeDir, AListenerThatCannotBeSetUpSaysWhyAndLeavesNothing)
{
    const QString tooLong = Dir + QLatin1Char('/') + QString(200, QLatin1Char('q'));
    const QString taken = Dir + QStringLiteral("/taken");
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& path : {tooLong, taken, Dir + QStringLiteral("/missing/q.socket")}) {
        QString error;
        EXPECT_EQ(ListenLocal(Path(path), error), -1) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    const QByteArray cut = Path(Dir) + QByteArray("/q.socket\0rest", 14);
    for (const QByteArray& path : {QByteArray(), cut}) {
        QString error;
        EXPECT_EQ(ListenLocal(path, error), -1) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(tooLong));
    EXPECT_FALSE(QFileInfo::exists(Dir + QStringLiteral("/q.socket"))) << "a path was cut at its zero byte";
    EXPECT_TRUE(QFileInfo::exists(taken)) << "a file in the way was removed";
    EXPECT_EQ(ConnectLocal(Path(tooLong)), -1);
}

struct TAbstractName {
    const char* Name;
    int Length;
};

// The longest fills the address but for the zero byte before it.
const TAbstractName Names[] = {
    {"Usual", 24},
    {"Longest", static_cast<int>(sizeof sockaddr_un::sun_path) - 1},
};

class AbstractNames : public testing::TestWithParam<TAbstractName> {};

// An abstract name is all of its bytes, and only those: a byte more or less is another name.
TEST_P(AbstractNames, TheWholeNameAloneIsReached)
{
    QByteArray name = "quindle-test-" + QByteArray::number(getpid()) + '-';
    name += QByteArray(GetParam().Length - name.size(), 'q');
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path + 1);
    ASSERT_EQ(bind(listener,
                  reinterpret_cast<const sockaddr*>(&address),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
        0);
    ASSERT_EQ(listen(listener, 4), 0);

    const int fd = ConnectAbstract(name);
    EXPECT_GE(fd, 0);
    ExpectNonBlockingAndCloseOnExec(fd);
    CloseLocal(fd);
    EXPECT_EQ(ConnectAbstract(name.chopped(1)), -1);
    // One byte more is too long for the longest name.
    EXPECT_EQ(ConnectAbstract(name + 'q'), -1);
    close(listener);
}

INSTANTIATE_TEST_SUITE_P(Lengths, AbstractNames, testing::ValuesIn(Names), CaseName<TAbstractName>);

TEST(PeerCredentials, TheSameUserIsRecognised)
{
    int pair[2] = {-1, -1};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerIsThisUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(PeerIsThisUser(-1));
}

// A file system that has stopped answering, as a network one whose server has gone: a FUSE
// mount whose daemon reads none of its requests, so that every look inside it waits.
TEST(SocketFiles, AFileSystemThatDoesNotAnswerIsGivenUp)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can mount a file system";
    const QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray mountPoint = QFile::encodeName(temporary.path());
    constexpr int NoFuse = 77;
    const pid_t child = fork();
    if (child == 0) {
        alarm(5); // a look that waits on the file system ends the child, failing the test
        // The mount lives in the child's own namespace and goes with it.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(NoFuse);
        const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
        const std::string options = "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
        if (fuse < 0
            || mount("quindle", mountPoint.constData(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            _exit(NoFuse);
        _exit(SocketFile(mountPoint + "/wayland-0", 200).has_value() ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == NoFuse)
        GTEST_SKIP() << "no FUSE file system can be mounted here";
    ASSERT_TRUE(WIFEXITED(status)) << "the look waited for the file system";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Whether the thread sleeps in a call; the state follows the last ')' of its stat line.
bool Sleeping(pid_t thread)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) == "S";
}

struct TLongDeadline {
    const char* Name;
    qint64 Ms;
};

// Deadlines longer than poll's int of milliseconds can say, and none at all.
const TLongDeadline Deadlines[] = {
    {"Forever", -1},
    {"BeyondAnInt", qint64{1} << 40},
};

class LongDeadlines : public testing::TestWithParam<TLongDeadline> {};

// A long deadline is a long wait, not none: a connection whose peer reads late still takes
// all of what is sent.
TEST_P(LongDeadlines, ASendWaitsForThePeer)
{
    int pair[2] = {-1, -1};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair), 0);
    const TWire wire(pair[0]);
    const std::string bytes(1 << 20, 'q');
    std::atomic<pid_t> thread{0};
    std::atomic<bool> sent{false};
    std::atomic<bool> returned{false};
    std::thread sender([&] {
        thread = gettid();
        sent = wire.Send(bytes, QDeadlineTimer(GetParam().Ms));
        returned = true;
    });
    // The peer reads once the sender waits for room, or has given up.
    while ((thread == 0 || !Sleeping(thread)) && !returned)
        std::this_thread::yield();
    std::string received;
    std::string buffer(1 << 16, '\0');
    while (received.size() < bytes.size() && !(returned && !sent)) {
        const ssize_t got = recv(pair[1], buffer.data(), buffer.size(), 0);
        if (got > 0)
            received.append(buffer.data(), static_cast<std::size_t>(got));
        else
            std::this_thread::yield();
    }
    sender.join();
    close(pair[1]);
    EXPECT_TRUE(sent);
    EXPECT_EQ(received.size(), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Waits, LongDeadlines, testing::ValuesIn(Deadlines), CaseName<TLongDeadline>);

std::atomic<int> Signals{0};

void CountSignal(int)
{
    ++Signals;
}

// A line written to a pipe nobody reads yet, by a thread whose calls a signal interrupts, as
// one sent to a terminal on hold, or to a program that ended its own interrupted calls.
class InterruptedWrite : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
        Capacity = fcntl(Pipe[1], F_SETPIPE_SZ, 4096);
        ASSERT_GT(Capacity, 0);
        struct sigaction count {};
        count.sa_handler = CountSignal; // without SA_RESTART: the call ends
        ASSERT_EQ(sigaction(SIGUSR1, &count, &Before), 0);
        Signals = 0;
    }

    void TearDown() override
    {
        sigaction(SIGUSR1, &Before, nullptr);
        for (const int fd : Pipe)
            if (fd >= 0)
                close(fd);
    }

    int Waiting() const
    {
        int bytes = 0;
        return ioctl(Pipe[0], FIONREAD, &bytes) == 0 ? bytes : -1;
    }

    int Pipe[2] = {-1, -1};
    int Capacity = 0;
    struct sigaction Before {};
};

TEST_F(InterruptedWrite, TheLineGoesOutWholeAfterAShortWriteAndAnInterruptedOne)
{
    std::string line;
    for (int i = 0; i < 4 * Capacity; ++i)
        line += static_cast<char>('a' + i % 26);
    std::atomic<pid_t> thread{0};
    std::atomic<bool> whole{false};
    std::atomic<bool> returned{false};
    std::thread writer([&] {
        thread = gettid();
        whole = WriteAll(Pipe[1], line);
        close(Pipe[1]);
        returned = true;
    });
    // A writer that returned before the pipe was read from gave up on the line: the waits end.
    // A full pipe: the first write took what fits and waits for room, then the signal cuts it
    // short.
    while (Waiting() < Capacity && !returned)
        std::this_thread::yield();
    pthread_kill(writer.native_handle(), SIGUSR1);
    // Once the signal is seen, the writer's next sleep is in the write of the rest, to the
    // still full pipe: the signal ends it before it writes a byte.
    while ((Signals < 1 || !Sleeping(thread)) && !returned)
        std::this_thread::yield();
    pthread_kill(writer.native_handle(), SIGUSR1);
    while (Signals < 2 && !returned)
        std::this_thread::yield();

    std::string received;
    std::vector<char> buffer(static_cast<std::size_t>(Capacity));
    for (ssize_t got = 1; got > 0;) {
        got = read(Pipe[0], buffer.data(), buffer.size());
        if (got > 0)
            received.append(buffer.data(), static_cast<std::size_t>(got));
    }
    writer.join();
    Pipe[1] = -1;
    EXPECT_TRUE(whole);
    EXPECT_EQ(received.size(), line.size());
    EXPECT_EQ(received, line);
}

TEST_F(InterruptedWrite, AFullDescriptorThatMayNotWaitTakesNoLine)
{
    ASSERT_EQ(fcntl(Pipe[1], F_SETFL, O_NONBLOCK), 0);
    EXPECT_FALSE(WriteAll(Pipe[1], std::string(static_cast<std::size_t>(Capacity) + 1, 'q')));
    EXPECT_EQ(Waiting(), Capacity);
}

} // namespace
