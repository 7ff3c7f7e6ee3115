// The few Linux calls the single-instance guard and start-up need: the lock on a file in the
// user's private runtime directory, the local stream socket beside it with its peers'
// credentials, what tells the display servers of its session apart (this machine's names and
// a socket's file), and the process's own user, environment and writes to standard error.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Paths are bytes as the kernel takes them, whatever their encoding.

// Checks that dir is an absolute path to a directory of this user's that nobody else may
// write to, opens (or creates, mode 0600) the regular file name inside it without following
// a symbolic link, checks that it is this user's and has no other name, and tries an
// exclusive lock on it.
TLockFile ClaimLockFile(const QByteArray& dir, const QByteArray& name);

// Closing the file releases the lock. The file itself stays: deleting it would let two
// processes lock two different files of the same name.
void ReleaseLockFile(int fd);

// True when the process at the other end of the connected local socket runs as this user.
bool PeerIsThisUser(qintptr socketDescriptor);

// A socket listening at path that only this user may connect to, or -1 with error set (and
// no socket of its own left at path). Connections to it and from it are non-blocking and
// close-on-exec.
int ListenLocal(const QByteArray& path, QString& error);

// The next connection waiting on the listener, or -1 when none is or when there is no
// descriptor left for it (outOfDescriptors says which).
int AcceptLocal(int listener, bool& outOfDescriptors);

// How many descriptors this process may have open at once.
int DescriptorLimit();

// A connection to whoever listens at path, or -1 when nobody does (yet), or when path is
// empty, holds a zero byte or is too long for a socket. Non-blocking and close-on-exec.
int ConnectLocal(const QByteArray& path);

// Appends what arrives on the connection to bytes until they hold limit bytes or waitMs have
// passed (0: only what has arrived already). False once the peer has hung up or the
// connection failed.
bool ReceiveLocal(int fd, std::string& bytes, std::size_t limit, int waitMs);

// Sends all of bytes, waiting at most waitMs for room; false when they could not all go.
bool SendLocal(int fd, std::string_view bytes, int waitMs);

// Closes a connection or a listener.
void CloseLocal(int fd);

// Removes the socket file at path, if any.
void RemoveLocal(const QByteArray& path);

// A connection to whoever listens at the abstract socket name, or -1 when nobody does or the
// name is too long for a socket. Non-blocking and close-on-exec.
int ConnectAbstract(const QByteArray& name);

// The real user id of this process.
unsigned CurrentUser();

// This machine's host name; empty when it cannot be read.
std::string HostName();

// The process's environment as it stands: NAME=value strings, then a null pointer.
const char* const* ProcessEnvironment();

// Writes all of bytes to fd, going on after a signal or a short write, and never waiting for
// room on a non-blocking fd; false when they could not all be written.
bool WriteAll(int fd, std::string_view bytes);

// What tells this machine's own names and addresses from other hosts', read without asking
// a name server, which may never answer.
struct TThisMachine {
    std::string Name; // its host name
    std::string Hosts; // the text of /etc/hosts
    std::vector<std::string> Addresses; // its interfaces' addresses, as NumericAddress writes them
};

TThisMachine ReadThisMachine();

// A numeric IPv4 or IPv6 address written one way (an IPv4 address mapped into IPv6 as
// IPv4); empty when text is no numeric address.
std::string NumericAddress(const std::string& text);

// The file a socket is: its device and inode, which every name of it shares.
struct TFileId {
    quint64 Device = 0;
    quint64 Inode = 0;
};

// The socket file at path; none when there is no socket there, or when the file system does
// not answer within waitMs.
std::optional<TFileId> SocketFile(const QByteArray& path, int waitMs);
