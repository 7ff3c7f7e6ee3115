// A control with a click filter as a screen reader finds and presses it.
#include "ui/access/serveaccessible.h"
#include "ui/access/tclickaccessible.h"
#include "ui/access/tclickfilter.h"
#include "ui/controls/tpanel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TClickAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void roleAndPress_data();
    void roleAndPress();
    void tileKeepsTheInterfaceItWasNamedWith();
};

void TClickAccessibleTest::initTestCase()
{
    ServeAccessible();
}

void TClickAccessibleTest::roleAndPress_data()
{
    QTest::addColumn<QAccessible::Role>("role");

    QTest::newRow("button") << QAccessible::Button;
    QTest::newRow("link") << QAccessible::Link;
}

void TClickAccessibleTest::roleAndPress()
{
    QFETCH(QAccessible::Role, role);

    QWidget window;
    auto* control = new QWidget(&window);
    control->setAccessibleName(QStringLiteral("7"));
    // Asked before the filter comes, as setting up a form may do.
    QVERIFY(QAccessible::queryAccessibleInterface(control) != nullptr);
    auto* filter = new TClickFilter(control, role);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("7"));
    QVERIFY(accessible->actionInterface() != nullptr);
    QCOMPARE(
        accessible->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    QSignalSpy clicked(filter, &TClickFilter::Clicked);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is answered first and done from the event loop.
    QCOMPARE(clicked.count(), 0);
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(clicked.constFirst().constFirst().value<QObject*>(), control);
}

// Naming a tile makes its interface, before its filter comes; the filter adds to that one
// rather than have it thrown away and made again.
void TClickAccessibleTest::tileKeepsTheInterfaceItWasNamedWith()
{
    QWidget window;
    auto* tile = new TPanel(&window);
    tile->setText(QStringLiteral("7"));
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(tile);
    QVERIFY(dynamic_cast<TClickAccessible*>(named) != nullptr);
    const QAccessible::Id id = QAccessible::uniqueId(named);

    new TClickFilter(tile, QAccessible::Button);
    QAccessibleInterface* served = QAccessible::queryAccessibleInterface(tile);
    QCOMPARE(QAccessible::uniqueId(served), id);
    QCOMPARE(served, named);
    QCOMPARE(served->role(), QAccessible::Button);
    QCOMPARE(
        served->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
}

QTEST_MAIN(TClickAccessibleTest)
#include "tclickaccessible_test.moc"
