#include "JustOne.h"

#include "Application.h"
#include "InstanceName.h"
#include "platform.h"
#include "x11startup.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace {

// A copy that finds the lock held but nobody listening yet (the running copy is starting
// or ending) keeps trying this long, then ends.
constexpr int ConnectRetryMs = 1000;
constexpr int ConnectPauseMs = 20;
// How long a second copy waits for the running copy's answer: it answers from its event
// loop, which may still be starting.
constexpr int AnswerTimeoutMs = 5000;
// A peer that has not sent a whole message by then is dropped.
constexpr int PeerTimeoutMs = 1000;
// More peers at once than this are no second copies starting: each newcomer then drops the
// oldest, so that a crowd cannot use up the descriptors the listener accepts with (while
// accepting fails, the waiting connections wake it again and again) while a copy that has
// just started still gets in.
constexpr qsizetype MaxPeers = 16;

QString SocketPath(const QString& dir, const QString& name)
{
    return dir + QLatin1Char('/') + name + QStringLiteral(".socket");
}

void ReportGuardOff(const QString& reason)
{
    const QByteArray line = (QCoreApplication::applicationName()
        + QStringLiteral(": starting without the single-instance guard: ") + reason + QLatin1Char('\n'))
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

// Stops watching the socket and closes it; the notifier itself goes once control is back in
// the event loop, as it may be the one that called.
void Close(QSocketNotifier* watcher)
{
    watcher->setEnabled(false);
    CloseLocal(static_cast<int>(watcher->socket()));
    watcher->deleteLater();
}

} // namespace

TXJustOne::TXJustOne(QObject* owner)
    : QObject(owner)
{
}

TXJustOne::~TXJustOne()
{
    if (!FChecked)
        return;
    // The socket goes first: once the lock is free, a new copy may put its own socket there.
    if (FServer != nullptr) {
        RemoveLocal(FSocketPath);
        Close(FServer);
        for (QSocketNotifier* peer : std::as_const(FPeers))
            Close(peer);
    }
    if (FMutex >= 0)
        ReleaseLockFile(FMutex);
}

bool TXJustOne::SwitchToPrevious() const
{
    return FSwitchToPrevious;
}

void TXJustOne::SetSwitchToPrevious(bool value)
{
    FSwitchToPrevious = value;
}

void TXJustOne::SetLaunchTokens(const THandOver& tokens)
{
    FLaunch = tokens;
}

void TXJustOne::Loaded()
{
    const QString display = DisplayName(QGuiApplication::platformName(),
        qEnvironmentVariable("DISPLAY"),
        qEnvironmentVariable("WAYLAND_DISPLAY"));
    const QString name = InstanceName(QCoreApplication::applicationName(), display);
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    FChecked = false;
    if (!Claim(dir, name)) {
        emit AlreadyExist(this);
        if (FSwitchToPrevious)
            HandOver(SocketPath(dir, name));
        if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
            application->SetShowMainForm(false);
            application->Terminate();
        }
    }
    FChecked = true;
}

// False when another copy holds the name. A guard that cannot be set up for any other
// reason must not keep the game from starting: this copy then runs without it.
bool TXJustOne::Claim(const QString& dir, const QString& name)
{
    const TLockFile lock = ClaimLockFile(dir, name + QStringLiteral(".lock"));
    if (lock.Claim == TClaim::Held)
        return false;
    if (lock.Claim == TClaim::Failed) {
        ReportGuardOff(lock.Error);
        return true;
    }
    FMutex = lock.Fd;
    if (!Listen(SocketPath(dir, name))) {
        ReleaseLockFile(FMutex);
        FMutex = -1;
    }
    return true;
}

bool TXJustOne::Listen(const QString& path)
{
    // Holding the lock proves that no other copy listens there: what is left is a crashed
    // copy's socket.
    RemoveLocal(path);
    QString error;
    const int listener = ListenLocal(path, error);
    if (listener < 0) {
        ReportGuardOff(error);
        return false;
    }
    FSocketPath = path;
    FServer = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(FServer, &QSocketNotifier::activated, this, &TXJustOne::Accept);
    return true;
}

void TXJustOne::HandOver(const QString& path) const
{
    const QDeadlineTimer deadline(ConnectRetryMs);
    while (!TryHandOver(path) && !deadline.hasExpired())
        QThread::msleep(ConnectPauseMs);
}

// False when nobody listens yet.
bool TXJustOne::TryHandOver(const QString& path) const
{
    const int fd = ConnectLocal(path);
    if (fd < 0)
        return false;
    // Only the user's own copy may hear the tokens. The answer only says that the message
    // arrived: this copy ends either way.
    std::string answer;
    if (PeerIsThisUser(fd) && SendLocal(fd, FormatHandOver(FLaunch), AnswerTimeoutMs))
        ReceiveLocal(fd, answer, HandOverAnswer.size(), AnswerTimeoutMs);
    CloseLocal(fd);
    return true;
}

void TXJustOne::Accept()
{
    // One connection each time the listener wakes, so that a crowd of peers cannot hold up
    // the window's own events.
    const int fd = AcceptLocal(static_cast<int>(FServer->socket()));
    if (fd < 0)
        return;
    if (!PeerIsThisUser(fd)) {
        CloseLocal(fd);
        return;
    }
    if (FPeers.size() == MaxPeers)
        Drop(FPeers.constFirst());
    auto* peer = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    FPeers.append(peer);
    connect(peer, &QSocketNotifier::activated, this, [this, peer, received = std::string()]() mutable {
        Receive(peer, received);
    });
    // The timer goes with the peer: a crowd coming and going must not leave a timer for each
    // of them running on.
    auto* timeout = new QTimer(peer);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this, [this, peer] { Drop(peer); });
    timeout->start(PeerTimeoutMs);
}

void TXJustOne::Drop(QSocketNotifier* peer)
{
    // A peer's timer may still fire between its drop and its notifier's deletion.
    if (FPeers.removeOne(peer))
        Close(peer);
}

void TXJustOne::Receive(QSocketNotifier* peer, std::string& received)
{
    const bool open = ReceiveLocal(static_cast<int>(peer->socket()), received, MaxHandOverSize + 1, 0);
    const THandOverParse parse = ParseHandOver(received);
    if (parse.Status != THandOverStatus::Complete) {
        if (parse.Status == THandOverStatus::Malformed || !open)
            Drop(peer);
        return;
    }
    SendLocal(static_cast<int>(peer->socket()), HandOverAnswer, 0);
    Drop(peer);
    BringForward(parse.Message);
}

void TXJustOne::BringForward(const THandOver& tokens) const
{
    auto* owner = qobject_cast<QWidget*>(parent());
    if (owner == nullptr)
        return;
    QWidget* window = owner->window();
    // Qt's Wayland shell takes the launcher's token from here when the window asks to be
    // activated, which lets it past focus-stealing prevention.
    if (!tokens.ActivationToken.empty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(tokens.ActivationToken));
    if (window->isMinimized())
        window->showNormal();
    else
        window->raise();
    window->activateWindow();
    CompleteLaunchOnX11(window, tokens.StartupId);
}
