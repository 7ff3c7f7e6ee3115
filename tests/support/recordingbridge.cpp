#include "tests/support/recordingbridge.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>

#include <algorithm>

namespace {

class TRecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        // A widget on its way out has no interface any more.
        QAccessibleInterface* control = event->accessibleInterface();
        if (control != nullptr)
            SentEvents().append({event->type(), control, control->role(), control->text(QAccessible::Name)});
    }
};

} // namespace

class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "recordingbridge.json")

public:
    // Qt keeps the bridge it is given to the end and never deletes it.
    QAccessibleBridge* create(const QString&) override
    {
        static TRecordingBridge bridge;
        return &bridge;
    }
};

QList<TSentEvent>& SentEvents()
{
    static QList<TSentEvent> sent;
    return sent;
}

bool WasSent(QAccessible::Event type, const QAccessibleInterface* control)
{
    return std::any_of(SentEvents().cbegin(), SentEvents().cend(), [&](const TSentEvent& sent) {
        return sent.Type == type && sent.Control == control;
    });
}

#include "recordingbridge.moc"
