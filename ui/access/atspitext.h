#pragma once

#include <QAccessible>
#include <QDBusMessage>

// Qt's bridge to AT-SPI tells a new name or description with a reference to the object where
// the text belongs; screen readers take that reference for the text, fail on it, and keep the
// old text. These send the text itself.

// The AT-SPI signal that control's name or description (what) is now its text.
QDBusMessage TextChangedSignal(QAccessibleInterface* control, QAccessible::Text what);

// From now on, every change of a name or description reaches the accessibility bus as that
// signal, in place of Qt's; every other event goes on to Qt's bridge as before.
void SendTextChanges();
