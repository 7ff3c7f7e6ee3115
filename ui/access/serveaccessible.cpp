/*
 * Connects the program's interfaces to Qt's accessibility: factories on one side, change events on
 * the other.
 */
#include "ui/access/serveaccessible.h"

#include "ui/access/tboardaccessible.h"
#include "ui/access/tclickaccessible.h"

void ServeAccessible()
{
    // Qt keeps each factory once.
    QAccessible::installFactory(&TBoardAccessible::Factory);
    QAccessible::installFactory(&TClickAccessible::Factory);
}

void SendAccessible(QAccessibleInterface* control, QAccessible::Event event)
{
    // On the stack: the event is needed only during the call.
    QAccessibleEvent changed(control, event);
    QAccessible::updateAccessibility(&changed);
}
