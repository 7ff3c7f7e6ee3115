/*
 * Lets a screen reader press a control through its click filter, which also serves the mouse, so
 * both end in the same Click. Role, action names and action each look the filter up anew among the
 * control's direct children. Until there is one, they answer as Qt's plain widget does.
 */
#include "ui/access/tclickaccessible.h"

#include "ui/access/tclickfilter.h"
#include "ui/controls/tpanel.h"

#include <QWidget>

namespace {

TClickFilter* FilterOf(const QObject* control)
{
    return control->findChild<TClickFilter*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

TClickAccessible::TClickAccessible(QWidget* control)
    : QAccessibleWidget(control)
{
}

QAccessible::Role TClickAccessible::role() const
{
    const TClickFilter* filter = Filter();
    return filter != nullptr ? filter->Role() : QAccessibleWidget::role();
}

QStringList TClickAccessible::actionNames() const
{
    return Filter() != nullptr ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
}

void TClickAccessible::doAction(const QString& actionName)
{
    // The filter is also the receiver of the queued call, so if it is destroyed first, the click
    // is dropped with it.
    TClickFilter* filter = Filter();
    if (filter == nullptr) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Queued, so that the screen reader has its answer before a click that opens a modal
    // message (the winning one) holds it up.
    if (actionName == pressAction())
        QMetaObject::invokeMethod(filter, &TClickFilter::Click, Qt::QueuedConnection);
}

QAccessibleInterface* TClickAccessible::Factory(const QString&, QObject* object)
{
    auto* control = qobject_cast<QWidget*>(object);
    // A tile is accepted even before its filter comes; any other control without one is left to
    // Qt, and TClickFilter discards the interface made that way.
    if (control == nullptr || (qobject_cast<TPanel*>(control) == nullptr && FilterOf(control) == nullptr))
        return nullptr;
    return new TClickAccessible(control);
}

TClickFilter* TClickAccessible::Filter() const
{
    return FilterOf(widget());
}
