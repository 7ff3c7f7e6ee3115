// Lets only one copy of the program run on the user's desktop.
//
// The copy that holds an exclusive lock on a file in the user's private runtime directory,
// one for each display server of its session, is the running copy; it alone listens on a
// local socket beside each lock. A copy that finds a lock held sends the running copy its
// launcher's tokens over the socket beside it, so the running copy comes to the front, and
// ends before its window is ever shown. The kernel drops the locks however a process ends,
// so nothing stale can keep the next copy from starting.
#pragma once

#include "app/guard/handover.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>
#include <string>

class QSocketNotifier;
class QTimer;

// The session's displays and runtime directory as the session named them when the program
// started, byte for byte: the names the guard claims come from these.
struct TDesktop {
    QByteArray RuntimeDir; // XDG_RUNTIME_DIR
    QByteArray Display; // DISPLAY
    QByteArray WaylandDisplay; // WAYLAND_DISPLAY
};

class TXJustOne : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool SwitchToPrevious READ SwitchToPrevious WRITE SetSwitchToPrevious)

public:
    explicit TXJustOne(QObject* owner);
    ~TXJustOne() override;

    // When another copy runs, bring that copy to the front.
    bool SwitchToPrevious() const;
    void SetSwitchToPrevious(bool value);

    // The session this copy started in.
    void SetDesktop(const TDesktop& desktop);

    // The tokens this copy's launcher gave it, passed on when it hands over.
    void SetLaunchTokens(const THandOver& tokens);

    // Run once the owner and all its components exist: claims the name, or hands over to
    // the running copy and ends this one.
    void Loaded();

signals:
    // Another copy runs; fired before anything else is done about it.
    void AlreadyExist(TXJustOne* sender);

private:
    // One display server's name, held while this copy runs.
    struct TName {
        int Mutex = -1; // the lock file
        QByteArray SocketPath;
        QSocketNotifier* Server = nullptr; // watches the socket listening at SocketPath, if any
    };

    std::optional<QByteArray> Claim(const QByteArray& dir, const QStringList& keys);
    void Release();
    QSocketNotifier* Listen(const QByteArray& path);
    bool HandOver(const QByteArray& path) const;
    std::optional<bool> TryHandOver(const QByteArray& path) const;
    void Accept(QSocketNotifier* server);
    void MakeRoom(QSocketNotifier* server);
    void Drop(QSocketNotifier* peer);
    void Receive(QSocketNotifier* peer, std::string& received);
    void BringForward(const THandOver& tokens) const;

    bool FSwitchToPrevious = true;
    QList<TName> FNames; // the names this copy holds, as the running one
    bool FChecked = false;
    TDesktop FDesktop;
    THandOver FLaunch;
    QList<QSocketNotifier*> FPeers; // each watches a connection not yet dropped, oldest first
    qsizetype FMaxPeers = 0;
    QTimer* FForwardPause = nullptr; // runs while hand-overs are gathered
    std::optional<THandOver> FPendingForward; // the latest launch gathered meanwhile
};
