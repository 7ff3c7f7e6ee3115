/*
 * Offers a widget watched by a TClickFilter to accessibility clients as pressable, sending their
 * press action through the filter's click() so it emits the same signal as the mouse.
 */
#include "tclickaccessible.h"

#include "tclickfilter.h"

#include <QWidget>

TClickAccessible::TClickAccessible(QWidget* control, TClickFilter* filter)
    : QAccessibleWidget(control, filter->role())
    , FFilter(filter)
{
}

QStringList TClickAccessible::actionNames() const
{
    return {pressAction()};
}

void TClickAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        FFilter->click();
}

QAccessibleInterface* TClickAccessible::Factory(const QString&, QObject* object)
{
    auto* control = qobject_cast<QWidget*>(object);
    if (control == nullptr)
        return nullptr;
    // Direct children only: a filter on a nested control must not make its container pressable.
    auto* filter = control->findChild<TClickFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return filter != nullptr ? new TClickAccessible(control, filter) : nullptr;
}
