/*
 * Filters one control's mouse events and emits clicked when a left press is followed by a release
 * inside its rectangle.
 */
#include "tclickfilter.h"

#include <QMouseEvent>
#include <QWidget>

#include <utility>

TClickFilter::TClickFilter(QWidget* control)
    : QObject(control)
    , FControl(control)
{
    control->installEventFilter(this);
}

void TClickFilter::click()
{
    emit clicked(FControl);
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
        // Cleared before click() runs, so a slot that handles further events finds no press
        // pending.
        const bool wasPressed = std::exchange(FPressed, false);
        if (wasPressed && FControl->rect().contains(mouse->position().toPoint()))
            click();
    } else {
        FPressed = type == QEvent::MouseButtonPress;
    }
    // Left-button events end here; the control's own mouse handlers don't get them.
    return true;
}
