#include "ui/access/tannouncer.h"

#include "ui/access/serveaccessible.h"
#include "ui/access/tnoticeaccessible.h"

#include <QWidget>

TAnnouncer::TAnnouncer(QWidget* window)
    : QObject(window)
    , FNotice(new TNoticeAccessible(window))
{
    QAccessible::registerAccessibleInterface(FNotice);
}

TAnnouncer::~TAnnouncer()
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(FNotice));
}

// The new name first, so that a screen reader that keeps names reads the new one when the
// notification shows.
void TAnnouncer::Say(const QString& text)
{
    FNotice->setText(QAccessible::Name, text);
    SendAccessible(FNotice, QAccessible::NameChanged);
    SendAccessible(FNotice, QAccessible::ObjectShow);
}
