// Stands where a screen reader's bridge would, and records what reaches it. A test links it
// in as a static plugin, with Q_IMPORT_PLUGIN(RecordingBridgePlugin), since Qt's offscreen
// platform has no bridge of its own.
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

// An event as it reached the bridge, with what its interface was and said at that moment.
struct TSentEvent {
    QAccessible::Event Type;
    QAccessibleInterface* Control;
    QAccessible::Role Role;
    QString Name;
};

// Every event that reached the bridge, oldest first; a test clears it as it needs.
QList<TSentEvent>& SentEvents();

// Whether an event of that type about control has reached the bridge.
bool WasSent(QAccessible::Event type, const QAccessibleInterface* control);
