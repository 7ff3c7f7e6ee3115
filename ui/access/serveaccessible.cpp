#include "ui/access/serveaccessible.h"

#include <QWidget>

void ServeAccessible(QWidget* control, QAccessible::InterfaceFactory factory)
{
    QAccessible::installFactory(factory);
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(control)));
}

void SendAccessible(QAccessibleInterface* control, QAccessible::Event event)
{
    QAccessibleEvent changed(control, event);
    QAccessible::updateAccessibility(&changed);
}
