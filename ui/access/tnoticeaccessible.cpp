/*
 * Holds the last text said and a guarded pointer to the window it speaks for. Once the window is
 * destroyed the pointer turns null, and the interface reports itself invalid instead of reaching
 * into freed memory.
 */
#include "ui/access/tnoticeaccessible.h"

#include <QWidget>

TNoticeAccessible::TNoticeAccessible(QWidget* window)
    : FWindow(window)
{
}

bool TNoticeAccessible::isValid() const
{
    return !FWindow.isNull();
}

QWindow* TNoticeAccessible::window() const
{
    // Also null while the window has no native handle yet.
    return FWindow.isNull() ? nullptr : FWindow->windowHandle();
}

QAccessibleInterface* TNoticeAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(FWindow.data());
}

QString TNoticeAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? FText : QString();
}

void TNoticeAccessible::setText(QAccessible::Text t, const QString& text)
{
    // Only the name is kept; other texts are dropped.
    if (t == QAccessible::Name)
        FText = text;
}

QRect TNoticeAccessible::rect() const
{
    return {};
}

QAccessible::Role TNoticeAccessible::role() const
{
    return QAccessible::Notification;
}

QAccessible::State TNoticeAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    return state;
}
