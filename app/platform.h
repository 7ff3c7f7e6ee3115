// The few Linux calls the single-instance guard needs: the lock on a file in the user's
// private runtime directory, and the credentials of a socket's peer.
#pragma once

#include <QString>
#include <QtGlobal>

// How claiming the lock went.
enum class TClaim {
    Claimed, // this process holds the lock
    Held, // another process holds it: a copy is running
    Failed, // no lock could be taken (Error says why)
};

struct TLockFile {
    TClaim Claim = TClaim::Failed;
    int Fd = -1; // open while Claim is Claimed; close it with ReleaseLockFile
    QString Error;
};

// Empty when dir is a directory owned by this user that nobody else may write to, else why not.
QString CheckPrivateDir(const QString& dir);

// Checks dir, opens (or creates, mode 0600) the regular file name inside it without following
// a symbolic link, checks that it is this user's, and tries an exclusive lock on it.
TLockFile ClaimLockFile(const QString& dir, const QString& name);

// Closing the file releases the lock. The file itself stays: deleting it would let two
// processes lock two different files of the same name.
void ReleaseLockFile(int fd);

// True when the process at the other end of the connected local socket runs as this user.
bool PeerIsThisUser(qintptr socketDescriptor);
