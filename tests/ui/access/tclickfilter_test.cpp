// Clicks on a control with a click filter, sent through its window as the window system would
// send them.
#include "ui/access/tclickfilter.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// TwoClicks and DoubleClick both press the left button twice but are kept apart, because the
// filter must report two clicks for the first and only one for the second.
enum class Gesture { Click, TwoClicks, DoubleClick, ReleaseElsewhere, RightClick };

} // namespace

// Lets a Gesture travel in a QVariant, as the columns of a test table do. It stands outside the
// unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Gesture)

class TClickFilterTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gestures_data();
    void gestures();

private:
    std::unique_ptr<QWidget> FWindow;
    // Owned by FWindow as its child, so it dangles from cleanup() until the next init().
    QWidget* FControl = nullptr;
    TClickFilter* FFilter = nullptr;
};

void TClickFilterTest::init()
{
    FWindow = std::make_unique<QWidget>();
    FWindow->resize(200, 100);
    FControl = new QWidget(FWindow.get());
    FControl->setGeometry(10, 10, 60, 55);
    FFilter = new TClickFilter(FControl, QAccessible::Button);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
}

void TClickFilterTest::cleanup()
{
    FWindow.reset();
}

void TClickFilterTest::gestures_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("clicks");

    QTest::newRow("click") << Gesture::Click << 1;
    QTest::newRow("two clicks") << Gesture::TwoClicks << 2;
    QTest::newRow("double-click") << Gesture::DoubleClick << 1;
    QTest::newRow("released beside the control") << Gesture::ReleaseElsewhere << 0;
    QTest::newRow("right button") << Gesture::RightClick << 0;
}

void TClickFilterTest::gestures()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, clicks);

    QWindow* handle = FWindow->windowHandle();
    // The control is a direct child of the window, so its geometry is already in the coordinates
    // the window handle takes: the centre is (39, 37).
    const QPoint on = FControl->geometry().center();
    const QPoint beside(150, 50);
    QSignalSpy clicked(FFilter, &TClickFilter::Clicked);
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(handle, Qt::LeftButton, {}, on);
        break;
    case Gesture::TwoClicks:
        QTest::mouseClick(handle, Qt::LeftButton, {}, on);
        QTest::mouseClick(handle, Qt::LeftButton, {}, on);
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(handle, Qt::LeftButton, {}, on);
        break;
    case Gesture::ReleaseElsewhere:
        QTest::mousePress(handle, Qt::LeftButton, {}, on);
        // Qt keeps sending the mouse to the widget that was pressed, so the control still gets
        // this release, at a point outside it: x is 150 and its last column is 69.
        QTest::mouseMove(handle, beside);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, beside);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(handle, Qt::RightButton, {}, on);
        break;
    }
    QCOMPARE(clicked.count(), clicks);
    // Each click must name the control as its sender; with no clicks expected the loop has nothing
    // to check.
    for (const QList<QVariant>& click : clicked)
        QCOMPARE(click.constFirst().value<QObject*>(), FControl);
}

QTEST_MAIN(TClickFilterTest)
#include "tclickfilter_test.moc"
