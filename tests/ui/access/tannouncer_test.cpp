// What a window says to screen readers alone, and how names and descriptions reach the
// accessibility bus.
#include "tests/support/recordingbridge.h"
#include "ui/access/atspitext.h"
#include "ui/access/tannouncer.h"

#include <QAccessible>
#include <QDBusVariant>
#include <QLabel>
#include <QTest>
#include <QtPlugin>

#include <memory>

// Without this the static plugin is left out of the program, and SentEvents() would stay empty.
Q_IMPORT_PLUGIN(RecordingBridgePlugin)

class TAnnouncerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and again for each row of a
    // _data function, so every row gets a new window.
    void init();
    void cleanup();

    void eachTextIsShownWithItsName();
    void textChangesGoOutAsText_data();
    void textChangesGoOutAsText();
    void onlyTextChangesAreKeptFromQtsBridge_data();
    void onlyTextChangesAreKeptFromQtsBridge();

private:
    // Owns the label made in init() as well, since the label is its child.
    std::unique_ptr<QWidget> FWindow;
};

void TAnnouncerTest::init()
{
    FWindow = std::make_unique<QWidget>();
    FWindow->setWindowTitle(QStringLiteral("Board"));
    new QLabel(QStringLiteral("A label"), FWindow.get());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    // Comes last, after the wait, so that events from showing the window are not counted by the
    // tests.
    SentEvents().clear();
}

void TAnnouncerTest::cleanup()
{
    // The update handler belongs to the whole process; removing it keeps the one SendTextChanges()
    // installs from reaching the next test.
    QAccessible::installUpdateHandler(nullptr);
    FWindow.reset();
}

void TAnnouncerTest::eachTextIsShownWithItsName()
{
    auto* announcer = new TAnnouncer(FWindow.get());
    for (const QString& text :
        {QStringLiteral("12 cannot move"), QStringLiteral("Tiles mixed; gap at row 4, column 4")}) {
        // Leaves just the events of one Say() to count. After the loop, those of the second text
        // are still there for the checks below.
        SentEvents().clear();
        announcer->Say(text);
        // The name is new before the notification shows, so that it is read with the new text.
        QCOMPARE(SentEvents().size(), 2);
        QCOMPARE(SentEvents().at(0).Type, QAccessible::NameChanged);
        QCOMPARE(SentEvents().at(1).Type, QAccessible::ObjectShow);
        QCOMPARE(SentEvents().at(1).Control, SentEvents().at(0).Control);
        for (const TSentEvent& sent : SentEvents()) {
            QCOMPARE(sent.Role, QAccessible::Notification);
            // The bridge copied the name when the event arrived, so the NameChanged entry shows
            // that the new text was already set by then.
            QCOMPARE(sent.Name, text);
        }
    }
    // Nothing of it is on the screen, among the window's children, or in the keyboard's way.
    QAccessibleInterface* notice = SentEvents().constFirst().Control;
    QVERIFY(notice->rect().isEmpty());
    QVERIFY(!notice->state().focusable);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(FWindow.get());
    // The link goes one way: the notice names the window as its parent, but the window does not
    // list it as a child.
    QCOMPARE(notice->parent(), window);
    QCOMPARE(window->indexOfChild(notice), -1);
    for (int index = 0; index < window->childCount(); ++index)
        QVERIFY(window->child(index)->role() != QAccessible::Notification);
}

void TAnnouncerTest::textChangesGoOutAsText_data()
{
    // Column names must match the names given to QFETCH, and the types must agree too.
    QTest::addColumn<QAccessible::Text>("what");
    QTest::addColumn<QString>("property");

    QTest::newRow("name") << QAccessible::Name << QStringLiteral("accessible-name");
    QTest::newRow("description") << QAccessible::Description << QStringLiteral("accessible-description");
}

void TAnnouncerTest::textChangesGoOutAsText()
{
    QFETCH(QAccessible::Text, what);
    QFETCH(QString, property);
    auto* label = FWindow->findChild<QLabel*>();
    // Set so that the description row compares a real text; the label has no description of its
    // own.
    label->setAccessibleDescription(QStringLiteral("row 2, column 3"));
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(label);

    // The message is only built and inspected here, not sent, so the test needs no accessibility
    // bus.
    const QDBusMessage signal = TextChangedSignal(control, what);
    QCOMPARE(signal.type(), QDBusMessage::SignalMessage);
    QCOMPARE(
        signal.path(), QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(control)));
    QCOMPARE(signal.interface(), QStringLiteral("org.a11y.atspi.Event.Object"));
    QCOMPARE(signal.member(), QStringLiteral("PropertyChange"));
    const QList<QVariant> arguments = signal.arguments();
    // Checked before the arguments are read by index, since QList::at() must not go past the end.
    QCOMPARE(arguments.size(), 5);
    QCOMPARE(arguments.at(0).toString(), property);
    // The text itself, where Qt's bridge puts a reference to the object.
    QCOMPARE(arguments.at(3).value<QDBusVariant>().variant().toString(), control->text(what));
}

void TAnnouncerTest::onlyTextChangesAreKeptFromQtsBridge_data()
{
    QTest::addColumn<QAccessible::Event>("type");
    QTest::addColumn<bool>("reachesBridge");

    // Just the two text changes are held back from the bridge; the other rows show that different
    // events still pass through.
    QTest::newRow("name") << QAccessible::NameChanged << false;
    QTest::newRow("description") << QAccessible::DescriptionChanged << false;
    QTest::newRow("location") << QAccessible::LocationChanged << true;
    QTest::newRow("show") << QAccessible::ObjectShow << true;
    QTest::newRow("focus") << QAccessible::Focus << true;
}

// Qt calls the handler only while a screen reader listens, which none does here: the test
// calls it as Qt would.
void TAnnouncerTest::onlyTextChangesAreKeptFromQtsBridge()
{
    QFETCH(QAccessible::Event, type);
    QFETCH(bool, reachesBridge);
    SendTextChanges();
    // Qt hands out the current handler only in exchange for another, so it is swapped for null and
    // then put back.
    const QAccessible::UpdateHandler update = QAccessible::installUpdateHandler(nullptr);
    QVERIFY(update != nullptr);
    QAccessible::installUpdateHandler(update);
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(FWindow->findChild<QLabel*>());

    QAccessibleEvent event(control, type);
    update(&event);
    // Exactly one entry when the event passes, so a handler that forwarded it twice would fail as
    // well.
    QCOMPARE(SentEvents().size(), reachesBridge ? 1 : 0);
    if (reachesBridge) {
        QCOMPARE(SentEvents().constFirst().Type, type);
        QCOMPARE(SentEvents().constFirst().Control, control);
    }
    // The handler stands again for the next event.
    QVERIFY(QAccessible::installUpdateHandler(nullptr) == update);
}

// Makes the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TAnnouncerTest)
#include "tannouncer_test.moc"
