/*
 * Gives the answers shared by interfaces without object or children.
 */
#include "ui/access/tleafaccessible.h"

// With no object to be found by, such an interface has to be registered by hand.
QObject* TLeafAccessible::object() const
{
    return nullptr;
}

QAccessibleInterface* TLeafAccessible::focusChild() const
{
    return nullptr;
}

QAccessibleInterface* TLeafAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface* TLeafAccessible::child(int) const
{
    return nullptr;
}

int TLeafAccessible::childCount() const
{
    return 0;
}

int TLeafAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}
