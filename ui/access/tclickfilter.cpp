#include "ui/access/tclickfilter.h"

#include "ui/access/tclickaccessible.h"
#include "ui/controls/modality.h"

#include <QMouseEvent>
#include <QWidget>

#include <utility>

TClickFilter::TClickFilter(QWidget* control, QAccessible::Role role)
    : QObject(control)
    , FControl(control)
    , FRole(role)
{
    control->installEventFilter(this);
    // A label is named before its filter comes, and got a label's interface then; dropped, the
    // next query makes it anew with the filter. A tile's knows to look for its filter.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
    if (dynamic_cast<TClickAccessible*>(made) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void TClickFilter::Click()
{
    if (BlockedByModal(FControl))
        return;
    emit Clicked(FControl);
}

bool TClickFilter::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
        && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        const bool wasPressed = std::exchange(FPressed, false);
        if (wasPressed && FControl->rect().contains(mouse->position().toPoint()))
            Click();
    } else {
        FPressed = type == QEvent::MouseButtonPress;
    }
    return true;
}
