#include "ui/access/tclickaccessible.h"

#include "ui/access/tclickfilter.h"

#include <QWidget>

TClickAccessible::TClickAccessible(QWidget* control, TClickFilter* filter)
    : QAccessibleWidget(control, filter->Role())
    , FFilter(filter)
{
}

QStringList TClickAccessible::actionNames() const
{
    return {pressAction()};
}

void TClickAccessible::doAction(const QString& actionName)
{
    // Queued, so that the screen reader has its answer before a click that opens a modal
    // message (the winning one) holds it up.
    if (actionName == pressAction())
        QMetaObject::invokeMethod(FFilter, &TClickFilter::Click, Qt::QueuedConnection);
}

QAccessibleInterface* TClickAccessible::Factory(const QString&, QObject* object)
{
    auto* control = qobject_cast<QWidget*>(object);
    if (control == nullptr)
        return nullptr;
    auto* filter = control->findChild<TClickFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return filter != nullptr ? new TClickAccessible(control, filter) : nullptr;
}
