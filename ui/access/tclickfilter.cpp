#include "ui/access/tclickfilter.h"

#include "ui/access/serveaccessible.h"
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
    ServeAccessible(control, &TClickAccessible::Factory);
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
