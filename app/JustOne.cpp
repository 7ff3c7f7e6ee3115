#include "JustOne.h"

#include "Application.h"
#include "InstanceName.h"
#include "platform.h"
#include "x11startup.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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
// oldest, so that a crowd cannot use up the descriptors the server accepts with (Qt stops
// listening for good when accepting fails) while a copy that has just started still gets in.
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
    delete FServer;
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
    QLocalServer::removeServer(path);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(path)) {
        ReportGuardOff(path + QStringLiteral(": ") + FServer->errorString());
        delete FServer;
        FServer = nullptr;
        return false;
    }
    connect(FServer, &QLocalServer::newConnection, this, &TXJustOne::Accept);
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
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(ConnectRetryMs))
        return false;
    // Only the user's own copy may hear the tokens.
    if (!PeerIsThisUser(socket.socketDescriptor()))
        return true;
    const std::string message = FormatHandOver(FLaunch);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    // The answer only says that the message arrived: this copy ends either way.
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    QByteArray answer;
    while (answer.size() < static_cast<qsizetype>(HandOverAnswer.size()) && !deadline.hasExpired()
        && socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        answer += socket.read(static_cast<qint64>(HandOverAnswer.size()) - answer.size());
    return true;
}

void TXJustOne::Accept()
{
    while (QLocalSocket* peer = FServer->nextPendingConnection()) {
        if (!PeerIsThisUser(peer->socketDescriptor())) {
            Drop(peer);
            continue;
        }
        if (FPeers.size() == MaxPeers)
            Drop(FPeers.constFirst());
        FPeers.append(peer);
        connect(peer, &QObject::destroyed, this, [this, peer] { FPeers.removeOne(peer); });
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { Receive(peer); });
        QTimer::singleShot(PeerTimeoutMs, peer, [this, peer] { Drop(peer); });
    }
}

void TXJustOne::Drop(QLocalSocket* peer)
{
    FPeers.removeOne(peer);
    peer->abort();
    peer->deleteLater();
}

void TXJustOne::Receive(QLocalSocket* peer)
{
    const QByteArray received = peer->peek(static_cast<qint64>(MaxHandOverSize) + 1);
    const THandOverParse parse = ParseHandOver(std::string_view(received.constData(), received.size()));
    if (parse.Status == THandOverStatus::Incomplete)
        return;
    disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
    if (parse.Status == THandOverStatus::Malformed) {
        Drop(peer);
        return;
    }
    peer->readAll();
    peer->write(HandOverAnswer.data(), static_cast<qint64>(HandOverAnswer.size()));
    peer->disconnectFromServer();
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
