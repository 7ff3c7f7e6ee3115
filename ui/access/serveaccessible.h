#pragma once

#include <QAccessible>

class QWidget;

// Has factory make control's accessible interface from now on. Qt keeps each factory once;
// the interface made for control before, which knows nothing of what the factory adds, is
// dropped, and the next query makes it anew.
void ServeAccessible(QWidget* control, QAccessible::InterfaceFactory factory);

// Tells screen readers that something about control has changed.
void SendAccessible(QAccessibleInterface* control, QAccessible::Event event);
