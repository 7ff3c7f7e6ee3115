#pragma once

#include <QAccessible>

// Installs the factories of the board's and the clickable controls' interfaces, once. Call it
// before those controls exist: Qt makes a control's interface at its first query, which naming
// the control already makes, and keeps it.
void ServeAccessible();

// Tells screen readers that something about control has changed.
void SendAccessible(QAccessibleInterface* control, QAccessible::Event event);
