#include "ui/access/atspitext.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QVariantMap>

namespace {

// The connection Qt's bridge holds to the accessibility bus: a signal must come from the
// program's own name there, where its objects live.
QDBusConnection AccessibilityBus()
{
    return QDBusConnection(QStringLiteral("a11y"));
}

void Update(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    QAccessibleInterface* control = event->accessibleInterface();
    if ((type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged) && control != nullptr) {
        AccessibilityBus().send(TextChangedSignal(
            control, type == QAccessible::NameChanged ? QAccessible::Name : QAccessible::Description));
        return;
    }
    // Qt hands an event to its bridge only while no handler stands in the way.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Update);
}

} // namespace

QDBusMessage TextChangedSignal(QAccessibleInterface* control, QAccessible::Text what)
{
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(control));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal << (what == QAccessible::Name ? QStringLiteral("accessible-name")
                                         : QStringLiteral("accessible-description"))
           << 0 << 0 << QVariant::fromValue(QDBusVariant(control->text(what))) << QVariantMap();
    return signal;
}

void SendTextChanges()
{
    QAccessible::installUpdateHandler(&Update);
}
