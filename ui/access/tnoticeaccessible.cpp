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

QObject* TNoticeAccessible::object() const
{
    return nullptr;
}

QWindow* TNoticeAccessible::window() const
{
    return FWindow.isNull() ? nullptr : FWindow->windowHandle();
}

QAccessibleInterface* TNoticeAccessible::focusChild() const
{
    return nullptr;
}

QAccessibleInterface* TNoticeAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface* TNoticeAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(FWindow.data());
}

QAccessibleInterface* TNoticeAccessible::child(int) const
{
    return nullptr;
}

int TNoticeAccessible::childCount() const
{
    return 0;
}

int TNoticeAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QString TNoticeAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? FText : QString();
}

void TNoticeAccessible::setText(QAccessible::Text t, const QString& text)
{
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
