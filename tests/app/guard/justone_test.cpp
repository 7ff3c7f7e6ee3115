// The single-instance guard between processes: this test holds the name in-process, or
// starts copies of the guard (guard_probe) and watches what they do.
#include "app/guard/instancename.h"
#include "app/guard/justone.h"
#include "app/guard/tapplication.h"
#include "app/linux/platform.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include <grp.h>
#include <pwd.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int WaitMs = 10000;
constexpr uid_t Nobody = 65534;

std::ptrdiff_t OpenDescriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

sockaddr_un Address(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path too long for an address is cut: nobody listens at what is left.
    std::copy_n(
        name.begin(), std::min<qsizetype>(name.size(), sizeof address.sun_path - 1), address.sun_path);
    return address;
}

const sockaddr* AsAddress(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

class Guard : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
        QCoreApplication::setApplicationName(QStringLiteral("Quindle probe"));
        application()->SetShowMainForm(true);
    }

    static TApplication* application() { return qobject_cast<TApplication*>(QCoreApplication::instance()); }

    QString Name() const
    {
        return Runtime.path() + QLatin1Char('/')
            + InstanceName(QStringLiteral("Quindle probe"), QStringLiteral("offscreen"));
    }
    QString SocketPath() const { return Name() + QStringLiteral(".socket"); }

    // The session as start-up hands it to the guard.
    TDesktop Desktop() const { return {QFile::encodeName(Runtime.path()), {}, {}}; }

    // Sends bytes as a peer of the running copy; what came back before it hung up.
    QByteArray Answer(const QByteArray& bytes) const
    {
        QLocalSocket peer;
        peer.connectToServer(SocketPath());
        EXPECT_TRUE(peer.waitForConnected(WaitMs));
        peer.write(bytes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, WaitMs));
        return peer.readAll();
    }

    // This process as the running copy.
    void HoldName()
    {
        Holder = new TXJustOne(&Window);
        Holder->SetDesktop(Desktop());
        QSignalSpy exists(Holder, &TXJustOne::AlreadyExist);
        Holder->Loaded();
        ASSERT_TRUE(application()->ShowMainForm());
        ASSERT_EQ(exists.count(), 0);
        ASSERT_TRUE(QFileInfo::exists(SocketPath()));
    }

    // Another window of this process takes the focus from the running copy's; false when it
    // did not get it in time.
    bool FocusElsewhere()
    {
        Other.show();
        Other.activateWindow();
        return QTest::qWaitForWindowActive(&Other, WaitMs);
    }

    static std::unique_ptr<QProcess> StartProbe(const QStringList& arguments = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        auto probe = std::make_unique<QProcess>();
        probe->setProcessEnvironment(environment);
        probe->setProgram(QStringLiteral(GUARD_PROBE));
        probe->setArguments(arguments);
        probe->start();
        return probe;
    }

    // Waits, handling this process's events, until the probe ends; returns what it printed.
    static QString Finish(QProcess& probe, int status = 0)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.state() == QProcess::NotRunning; }, WaitMs));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), status);
        return QString::fromLocal8Bit(probe.readAllStandardOutput());
    }

    QTemporaryDir Runtime;
    QWidget Window;
    QWidget Other;
    TXJustOne* Holder = nullptr;
};

TEST_F(Guard, TheFirstCopyRunsAndShowsItsWindow)
{
    auto probe = StartProbe();
    EXPECT_EQ(Finish(*probe), QStringLiteral("running\n"));
}

TEST_F(Guard, ASecondCopyHandsOverAndBringsTheFirstForward)
{
    HoldName();
    Window.showMinimized();
    ASSERT_TRUE(Window.isMinimized());
    auto probe = StartProbe();
    EXPECT_EQ(Finish(*probe), QStringLiteral("already exist\nhanded over\n"));
    EXPECT_FALSE(Window.isMinimized());
}

TEST_F(Guard, WithoutSwitchingToThePreviousCopyTheCheckOnlySwitchesShowingOffAndAsksToEnd)
{
    HoldName();
    Window.showMinimized();
    TXJustOne second(&Window);
    second.SetDesktop(Desktop());
    second.SetSwitchToPrevious(false);
    QSignalSpy exists(&second, &TXJustOne::AlreadyExist);
    second.Loaded();
    EXPECT_FALSE(application()->ShowMainForm());
    ASSERT_EQ(exists.count(), 1);
    EXPECT_EQ(exists.first().first().value<TXJustOne*>(), &second);
    // The request to end is queued: the loop ends as soon as it starts.
    QTimer::singleShot(WaitMs, &second, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(TApplication::exec(), 0);
    // Nothing was handed over: the running copy, this process too, stays minimised.
    QTest::qWait(200);
    EXPECT_TRUE(Window.isMinimized());
}

TEST_F(Guard, TheNameIsClaimedWhereTheSessionNamedItAtTheStartWhateverTheEnvironmentSaysLater)
{
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(elsewhere.path()));
    HoldName();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(Guard, TheNameIsFreeAgainWhenTheGuardGoes)
{
    HoldName();
    delete Holder;
    EXPECT_FALSE(QFileInfo::exists(SocketPath()));
    EXPECT_TRUE(QFileInfo::exists(Name() + QStringLiteral(".lock")));
    auto probe = StartProbe();
    EXPECT_EQ(Finish(*probe), QStringLiteral("running\n"));
}

TEST_F(Guard, ACopyThatCannotListenDoesNotKeepTheName)
{
    // Something in the socket's place that cannot be removed.
    ASSERT_TRUE(QDir().mkdir(SocketPath()));
    Holder = new TXJustOne(&Window);
    Holder->SetDesktop(Desktop());
    Holder->Loaded();
    ASSERT_TRUE(application()->ShowMainForm());
    auto probe = StartProbe();
    EXPECT_EQ(Finish(*probe), QStringLiteral("running\n"));
}

TEST_F(Guard, AfterTheRunningCopyIsKilledANewOneRuns)
{
    auto first = StartProbe({QStringLiteral("--stay")});
    ASSERT_TRUE(first->waitForReadyRead(WaitMs));
    ASSERT_EQ(first->readLine(), "running\n");
    kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(WaitMs));
    EXPECT_TRUE(QFileInfo::exists(SocketPath())) << "a killed copy leaves its socket";
    auto second = StartProbe();
    EXPECT_EQ(Finish(*second), QStringLiteral("running\n"));
}

TEST_F(Guard, TenCopiesStartedAtOnceLeaveOne)
{
    std::vector<std::unique_ptr<QProcess>> probes;
    probes.reserve(10);
    for (int i = 0; i < 10; ++i)
        probes.push_back(StartProbe({QStringLiteral("--stay")}));
    QProcess* running = nullptr;
    int handedOver = 0;
    for (auto& probe : probes) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return probe->canReadLine() || probe->state() == QProcess::NotRunning; }, WaitMs));
        const QByteArray output = probe->readAll();
        if (output == "running\n") {
            EXPECT_EQ(running, nullptr) << "two copies run";
            running = probe.get();
            continue;
        }
        probe->waitForFinished(WaitMs);
        EXPECT_EQ(output + probe->readAll(), "already exist\nhanded over\n");
        EXPECT_EQ(probe->exitCode(), 0);
        ++handedOver;
    }
    EXPECT_EQ(handedOver, 9);
    ASSERT_NE(running, nullptr);
    running->closeWriteChannel();
    ASSERT_TRUE(running->waitForFinished(WaitMs));
    EXPECT_EQ(running->exitCode(), 0);
}

TEST_F(Guard, ASecondCopyFindingNobodyListeningRetriesBrieflyThenFails)
{
    const TLockFile lock = ClaimLockFile(
        QFile::encodeName(Runtime.path()), QFile::encodeName(QFileInfo(Name()).fileName()) + ".lock");
    ASSERT_EQ(lock.Claim, TClaim::Claimed);
    QElapsedTimer elapsed;
    elapsed.start();
    auto probe = StartProbe();
    EXPECT_EQ(Finish(*probe, 1), QStringLiteral("already exist\nhanded over\n"));
    EXPECT_GE(elapsed.elapsed(), 900);
    EXPECT_EQ(probe->readAllStandardError(),
        "Quindle probe: another copy is running but did not answer; it was not brought to the front\n");
    ReleaseLockFile(lock.Fd);
}

TEST_F(Guard, WithoutAUsableRuntimeDirectoryTheCopyRunsAndSaysWhy)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give the runtime directory to another user";
    // Qt falls back from a runtime directory that is not the user's to one of its own under
    // TMPDIR; both belong to someone else here.
    const QString temporary = Runtime.path() + QStringLiteral("/tmp");
    const QString fallback
        = temporary + QStringLiteral("/runtime-") + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    ASSERT_TRUE(QDir().mkpath(fallback));
    for (const QString& dir : {Runtime.path(), fallback})
        ASSERT_EQ(chown(QFile::encodeName(dir).constData(), Nobody, Nobody), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    auto probe = StartProbe({}, environment);
    EXPECT_EQ(Finish(*probe), QStringLiteral("running\n"));
    const QStringList lines = QString::fromLocal8Bit(probe->readAllStandardError()).split(QLatin1Char('\n'));
    EXPECT_EQ(
        lines.filter(QStringLiteral("Quindle probe: starting without the single-instance guard: ")).size(), 1)
        << lines.join(QLatin1Char('\n')).toStdString();
}

struct TMessage {
    const char* Name;
    QByteArray Bytes;
    bool Answered;
};

const TMessage Messages[] = {
    {"Valid", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=t\nDESKTOP_STARTUP_ID=i\n\n", true},
    {"Garbage", "GET / HTTP/1.0\r\n\r\n", false},
    {"Silent", "", false},
    {"Unfinished", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=t\n", false},
    {"Endless", QByteArray(4096, 'x'), false},
    {"Trailing", "QUINDLE-HANDOVER 1\nXDG_ACTIVATION_TOKEN=t\nDESKTOP_STARTUP_ID=i\n\nmore", false},
};

class Peers : public Guard, public testing::WithParamInterface<TMessage> {};

TEST_P(Peers, OnlyAWholeMessageIsAnsweredAndTheRestAreDropped)
{
    HoldName();
    Window.showMinimized();
    QLocalSocket peer;
    peer.connectToServer(SocketPath());
    ASSERT_TRUE(peer.waitForConnected(WaitMs));
    peer.write(GetParam().Bytes);
    // The running copy answers or hangs up; a silent peer is dropped after a short while.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(peer.readAll() == "OK\n", GetParam().Answered);
    EXPECT_EQ(!Window.isMinimized(), GetParam().Answered);

    // Whatever a peer sent, the running copy still answers the next one.
    EXPECT_EQ(Answer(Messages[0].Bytes), "OK\n");
}

INSTANTIATE_TEST_SUITE_P(Messages, Peers, testing::ValuesIn(Messages), CaseName<TMessage>);

// Where the running copy's window stands when another copy hands over: behind another
// window, or minimised.
struct TPlace {
    const char* Name;
    bool Minimized;
};

const TPlace Places[] = {
    {"Behind", false},
    {"Minimized", true},
};

class ComingForward : public Guard, public testing::WithParamInterface<TPlace> {};

TEST_P(ComingForward, TheRunningCopyIsRaisedAndActivated)
{
    HoldName();
    Window.show();
    ASSERT_TRUE(FocusElsewhere());
    if (GetParam().Minimized)
        Window.showMinimized();
    ASSERT_FALSE(Window.isActiveWindow());
    ASSERT_EQ(Answer(Messages[0].Bytes), "OK\n");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window, WaitMs)) << "raised but not activated";
    EXPECT_FALSE(Window.isMinimized());
}

INSTANTIATE_TEST_SUITE_P(Places, ComingForward, testing::ValuesIn(Places), CaseName<TPlace>);

// A launch that comes while hand-overs are gathered after another still brings the window
// forward once the pause is over. Should it come after the pause, it is brought forward at
// once: the test then passes either way.
TEST_F(Guard, ALaunchGatheredDuringThePauseComesForwardAfterIt)
{
    HoldName();
    Window.show();
    ASSERT_TRUE(FocusElsewhere());
    ASSERT_EQ(Answer(Messages[0].Bytes), "OK\n");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, WaitMs));

    ASSERT_TRUE(FocusElsewhere());
    ASSERT_EQ(Answer(Messages[0].Bytes), "OK\n");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window, WaitMs)) << "the gathered launch was dropped";
}

TEST_F(Guard, ACrowdOfSilentPeersGivesWayToANewcomer)
{
    HoldName();
    std::vector<std::unique_ptr<QLocalSocket>> crowd;
    for (int i = 0; i < 16; ++i) {
        crowd.push_back(std::make_unique<QLocalSocket>());
        crowd.back()->connectToServer(SocketPath());
        ASSERT_TRUE(crowd.back()->waitForConnected(WaitMs));
    }
    QTest::qWait(100);
    QElapsedTimer elapsed;
    elapsed.start();
    QLocalSocket newcomer;
    newcomer.connectToServer(SocketPath());
    ASSERT_TRUE(newcomer.waitForConnected(WaitMs));
    newcomer.write(FormatHandOver({}).c_str());
    ASSERT_TRUE(QTest::qWaitFor([&] { return newcomer.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(newcomer.readAll(), "OK\n");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return crowd.front()->state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_LT(elapsed.elapsed(), 500) << "the oldest peer was not dropped for the newcomer";
    EXPECT_EQ(crowd.back()->state(), QLocalSocket::ConnectedState);
}

TEST_F(Guard, NoDescriptorOutlivesItsPeerOrTheGuard)
{
    const std::ptrdiff_t before = OpenDescriptors();
    HoldName();
    const std::ptrdiff_t holding = OpenDescriptors();
    {
        std::vector<std::unique_ptr<QLocalSocket>> peers;
        for (const TMessage& message : Messages) {
            peers.push_back(std::make_unique<QLocalSocket>());
            peers.back()->connectToServer(SocketPath());
            ASSERT_TRUE(peers.back()->waitForConnected(WaitMs));
            peers.back()->write(message.Bytes);
        }
        for (const auto& peer : peers)
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return peer->state() == QLocalSocket::UnconnectedState; }, 3000));
    }
    EXPECT_EQ(OpenDescriptors(), holding);
    delete Holder;
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(Guard, APeerThatHangsUpMidMessageIsDroppedAtOnce)
{
    HoldName();
    const sockaddr_un address = Address(SocketPath());
    const int quitter = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(connect(quitter, AsAddress(address), sizeof address), 0);
    const std::string half = FormatHandOver({}).substr(0, 10);
    ASSERT_EQ(send(quitter, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));
    ASSERT_EQ(shutdown(quitter, SHUT_WR), 0);

    // A peer that came later and was answered: by then the hang-up has been seen.
    ASSERT_EQ(Answer(Messages[0].Bytes), "OK\n");
    char byte = 0;
    EXPECT_EQ(recv(quitter, &byte, 1, MSG_DONTWAIT), 0) << "the peer is still held";
    close(quitter);
}

TEST_F(Guard, PeersThatComeAndGoTakeTheirTimersWithThem)
{
    HoldName();
    // A hand-over first, so that whatever the guard keeps for hand-overs is counted too.
    ASSERT_EQ(Answer(Messages[0].Bytes), "OK\n");
    const std::ptrdiff_t holding = OpenDescriptors();
    const qsizetype timers = Holder->findChildren<QTimer*>().size();
    for (int i = 0; i < 40; ++i) {
        QLocalSocket peer;
        peer.connectToServer(SocketPath());
        ASSERT_TRUE(peer.waitForConnected(WaitMs));
        QTest::qWait(1);
    }
    // Peers are taken in turn, so once a later one is answered every one of them has been.
    ASSERT_EQ(Answer(Messages[0].Bytes), "OK\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDescriptors() == holding; }, WaitMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Holder->findChildren<QTimer*>().size(), timers);
}

// Runs body in a child process as user nobody; the child ends with body's result, or 2
// when it could not switch. Only async-signal-safe calls may run in body.
template <class Body> pid_t AsNobody(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(2);
        alarm(WaitMs / 1000); // a child left waiting must not outlive the test
        _exit(body());
    }
    return child;
}

// Waits, handling this process's events, for the child to end; its exit status, or -1.
int ExitStatus(pid_t child)
{
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, WaitMs);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the other end to hang up: 1 when something came first, else 0.
int HeardSomething(int fd)
{
    char byte = 0;
    return read(fd, &byte, 1) > 0 ? 1 : 0;
}

class OtherUser : public Guard {
protected:
    void SetUp() override
    {
        Guard::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "only root can run a process as another user";
        if (ExitStatus(AsNobody([] { return 0; })) != 0)
            GTEST_SKIP() << "could not switch to another user";
    }
};

TEST_F(OtherUser, CannotReachTheSocket)
{
    HoldName();
    const sockaddr_un address = Address(SocketPath());
    const pid_t child = AsNobody([&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        return connect(fd, AsAddress(address), sizeof address) == 0 ? 1 : 0;
    });
    ASSERT_GE(child, 0);
    EXPECT_EQ(ExitStatus(child), 0) << "another user reached the socket";
}

// With the directory and the socket opened to everyone, only the check of the peer's user
// stands between another user and the running copy.
TEST_F(OtherUser, IsNotHeardByTheRunningCopy)
{
    HoldName();
    Window.showMinimized();
    ASSERT_EQ(chmod(QFile::encodeName(Runtime.path()).constData(), 0711), 0);
    ASSERT_EQ(chmod(QFile::encodeName(SocketPath()).constData(), 0666), 0);
    const sockaddr_un address = Address(SocketPath());
    const std::string message = FormatHandOver({});
    const pid_t child = AsNobody([&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, AsAddress(address), sizeof address) != 0)
            return 3;
        if (write(fd, message.data(), message.size()) != static_cast<ssize_t>(message.size()))
            return 4;
        return HeardSomething(fd);
    });
    ASSERT_GE(child, 0);
    EXPECT_EQ(ExitStatus(child), 0) << "the running copy answered another user";
    EXPECT_TRUE(Window.isMinimized());
}

TEST_F(OtherUser, ListeningInTheRunningCopysPlaceHearsNothingFromASecondCopy)
{
    const TLockFile lock = ClaimLockFile(
        QFile::encodeName(Runtime.path()), QFile::encodeName(QFileInfo(Name()).fileName()) + ".lock");
    ASSERT_EQ(lock.Claim, TClaim::Claimed);
    const sockaddr_un address = Address(SocketPath());
    int ready[2] = {-1, -1};
    ASSERT_EQ(pipe(ready), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(listener, AsAddress(address), sizeof address), 0);
    // The kernel takes the listener's user from the call to listen().
    const pid_t child = AsNobody([&] {
        if (listen(listener, 1) != 0)
            return 3;
        const char go = 1;
        if (write(ready[1], &go, 1) != 1)
            return 4;
        const int peer = accept(listener, nullptr, nullptr);
        return peer < 0 ? 5 : HeardSomething(peer);
    });
    ASSERT_GE(child, 0);
    close(listener);
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    auto probe = StartProbe({}, QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->state() == QProcess::NotRunning; }, WaitMs));
    EXPECT_EQ(ExitStatus(child), 0) << "a second copy told another user its tokens";
    ReleaseLockFile(lock.Fd);
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test sets its own runtime directory; this one keeps Qt's start-up out of the user's.
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
