#include "ui/form/twindowaccessible.h"

#include "ui/skin/tsuiform.h"

#include <QWidget>

TWindowAccessible::TWindowAccessible(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

QAccessible::State TWindowAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Looked up when asked: the window may be asked for before its frame is made.
    if (const auto* frame = widget()->findChild<const TsuiForm*>(QString(), Qt::FindDirectChildrenOnly))
        state.active = frame->Active();
    return state;
}
