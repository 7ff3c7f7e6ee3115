// Keeps a session bus that does not answer from holding up the start.
#pragma once

#include "app/report/treporter.h"
#include "app/session/tsession.h"

#include <QByteArray>

// Where a session bus address (DBUS_SESSION_BUS_ADDRESS) says the bus listens: a socket path,
// or an abstract socket name. Neither for other kinds of address.
struct TBusSocket {
    QByteArray Path;
    QByteArray Abstract;
};
TBusSocket BusSocket(const QByteArray& address);

// Qt asks the session bus about screen readers before it shows the window, waiting for each
// answer; a bus that takes the connection and never answers would hold the window up for
// minutes. Such a bus is hidden from this process, with one line on standard error.
void SkipSilentSessionBus(const TSession& session, const TReporter& reporter);
