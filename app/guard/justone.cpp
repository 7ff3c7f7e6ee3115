#include "app/guard/justone.h"

#include "app/guard/instancename.h"
#include "app/guard/tapplication.h"
#include "app/guard/x11startup.h"
#include "app/linux/platform.h"
#include "app/report/treporter.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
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
// oldest, so that a crowd cannot use up the descriptors the listener accepts with while a
// copy that has just started still gets in. With few descriptors allowed, fewer peers: a
// quarter of them.
constexpr qsizetype MaxPeers = 16;
constexpr int DescriptorsPerPeer = 4;
// With no descriptor left and no peer to make room, the listener rests this long: the
// connection it cannot take would wake it again at once.
constexpr int ListenerRestMs = 100;
// After bringing the window forward, further hand-overs within this time are gathered into
// one, for the latest launch: each costs the window manager a raise, an activation and the
// launch's startup messages, and a flood of them keeps it busy long after.
constexpr int ForwardPauseMs = 250;

QByteArray SocketPath(const QByteArray& dir, const QByteArray& name)
{
    return dir + '/' + name + ".socket";
}

void Report(const QString& what)
{
    TReporter(QCoreApplication::applicationName().toStdString()).Say(what.toStdString());
}

void ReportGuardOff(const QString& reason)
{
    Report(QStringLiteral("starting without the single-instance guard: ") + reason);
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
    for (QSocketNotifier* peer : std::as_const(FPeers))
        Close(peer);
    Release();
}

bool TXJustOne::SwitchToPrevious() const
{
    return FSwitchToPrevious;
}

void TXJustOne::SetSwitchToPrevious(bool value)
{
    FSwitchToPrevious = value;
}

void TXJustOne::SetDesktop(const TDesktop& desktop)
{
    FDesktop = desktop;
}

void TXJustOne::SetLaunchTokens(const THandOver& tokens)
{
    FLaunch = tokens;
}

void TXJustOne::Loaded()
{
    // The runtime directory as the session named it, byte for byte. Qt's own reading of it
    // decodes the name, and puts a directory of its own elsewhere in place of an unfit one,
    // where another user may have made it first.
    const QByteArray& dir = FDesktop.RuntimeDir;
    const QStringList keys = SessionKeys(QGuiApplication::platformName(),
        X11DisplayName().toLocal8Bit(),
        FDesktop.Display,
        FDesktop.WaylandDisplay,
        dir,
        ReadThisMachine());
    FChecked = false;
    if (const std::optional<QByteArray> held = Claim(dir, keys)) {
        emit AlreadyExist(this);
        // This copy never shows its window, answered or not: a copy that does not answer may
        // still be running, stopped for a while.
        const bool answered = !FSwitchToPrevious || HandOver(*held);
        if (!answered)
            Report(QStringLiteral(
                "another copy is running but did not answer; it was not brought to the front"));
        if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
            application->SetShowMainForm(false);
            application->Terminate(answered ? 0 : 1);
        }
    }
    FChecked = true;
}

// Claims the name of each key in turn, every copy in the same order; where another copy
// holds one, lets go of the rest and says where that copy listens. A guard that cannot be
// set up for any other reason must not keep the game from starting: this copy then runs
// without it, or without the name it could not listen at.
std::optional<QByteArray> TXJustOne::Claim(const QByteArray& dir, const QStringList& keys)
{
    for (const QString& key : keys) {
        const QByteArray name = InstanceName(QCoreApplication::applicationName(), key).toLatin1();
        const TLockFile lock = ClaimLockFile(dir, name + ".lock");
        if (lock.Claim != TClaim::Claimed) {
            Release();
            if (lock.Claim == TClaim::Held)
                return SocketPath(dir, name);
            ReportGuardOff(lock.Error);
            return std::nullopt;
        }
        FNames.append({lock.Fd, SocketPath(dir, name), nullptr});
    }
    for (qsizetype i = FNames.size() - 1; i >= 0; --i) {
        FNames[i].Server = Listen(FNames[i].SocketPath);
        if (FNames[i].Server == nullptr) {
            ReleaseLockFile(FNames[i].Mutex);
            FNames.removeAt(i);
        }
    }
    if (!FNames.isEmpty()) {
        FMaxPeers = std::clamp<qsizetype>(DescriptorLimit() / DescriptorsPerPeer, 1, MaxPeers);
        FForwardPause = new QTimer(this);
        FForwardPause->setSingleShot(true);
        FForwardPause->setInterval(ForwardPauseMs);
        connect(FForwardPause, &QTimer::timeout, this, [this] {
            if (FPendingForward) {
                BringForward(*FPendingForward);
                FPendingForward.reset();
                FForwardPause->start();
            }
        });
    }
    return std::nullopt;
}

// Lets go of every name held. Each socket goes first: once its lock is free, a new copy may
// put its own socket there.
void TXJustOne::Release()
{
    for (const TName& name : std::as_const(FNames)) {
        if (name.Server != nullptr) {
            RemoveLocal(name.SocketPath);
            Close(name.Server);
        }
        ReleaseLockFile(name.Mutex);
    }
    FNames.clear();
}

QSocketNotifier* TXJustOne::Listen(const QByteArray& path)
{
    // Holding the lock proves that no other copy listens there: what is left is a crashed
    // copy's socket.
    RemoveLocal(path);
    QString error;
    const int listener = ListenLocal(path, error);
    if (listener < 0) {
        ReportGuardOff(error);
        return nullptr;
    }
    auto* server = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(server, &QSocketNotifier::activated, this, [this, server] { Accept(server); });
    return server;
}

bool TXJustOne::HandOver(const QByteArray& path) const
{
    const QDeadlineTimer deadline(ConnectRetryMs);
    std::optional<bool> answered;
    while (!(answered = TryHandOver(path)) && !deadline.hasExpired())
        QThread::msleep(ConnectPauseMs);
    return answered.value_or(false);
}

// Whether the running copy answered; none when nobody listens yet.
std::optional<bool> TXJustOne::TryHandOver(const QByteArray& path) const
{
    const int fd = ConnectLocal(path);
    if (fd < 0)
        return std::nullopt;
    // Only the user's own copy may hear the tokens.
    std::string answer;
    if (PeerIsThisUser(fd) && SendLocal(fd, FormatHandOver(FLaunch), AnswerTimeoutMs))
        ReceiveLocal(fd, answer, HandOverAnswer.size(), AnswerTimeoutMs);
    CloseLocal(fd);
    return answer == HandOverAnswer;
}

void TXJustOne::Accept(QSocketNotifier* server)
{
    // One connection each time a listener wakes, so that a crowd of peers cannot hold up the
    // window's own events.
    bool outOfDescriptors = false;
    const int fd = AcceptLocal(static_cast<int>(server->socket()), outOfDescriptors);
    if (fd < 0) {
        if (outOfDescriptors)
            MakeRoom(server);
        return;
    }
    if (!PeerIsThisUser(fd)) {
        CloseLocal(fd);
        return;
    }
    if (FPeers.size() >= FMaxPeers)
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

// No descriptor is left for the connection waiting: the oldest peer makes room for it, or
// with none the listener rests, instead of waking again at once.
void TXJustOne::MakeRoom(QSocketNotifier* server)
{
    if (!FPeers.isEmpty()) {
        Drop(FPeers.constFirst());
        return;
    }
    server->setEnabled(false);
    QTimer::singleShot(ListenerRestMs, server, [server] { server->setEnabled(true); });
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
    if (FForwardPause->isActive()) {
        FPendingForward = parse.Message;
        return;
    }
    BringForward(parse.Message);
    FForwardPause->start();
}

void TXJustOne::BringForward(const THandOver& tokens) const
{
    auto* owner = qobject_cast<QWidget*>(parent());
    if (owner == nullptr)
        return;
    QWidget* window = owner->window();
    // A copy started on the session's other platform brings the token of that platform: the
    // desktop issues both kinds from one launch, so either serves in place of the other.
    const std::string& activationToken
        = tokens.ActivationToken.empty() ? tokens.StartupId : tokens.ActivationToken;
    const std::string& startupId = tokens.StartupId.empty() ? tokens.ActivationToken : tokens.StartupId;
    // Qt's Wayland shell takes the launcher's token from here when the window asks to be
    // activated, which lets it past focus-stealing prevention.
    if (!activationToken.empty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    if (window->isMinimized())
        window->showNormal();
    else
        window->raise();
    window->activateWindow();
    CompleteLaunchOnX11(window, startupId);
}
