// A bevel alone in a window, drawn at the display's scale.
#include "tests/support/devicepixels.h"
#include "ui/controls/tbevel.h"

#include <QTest>

#include <memory>

// Each row of the table names one logical pixel of the bevel and the palette role it must show.
// init() builds a fresh window for every row, and the test compares a picture of the whole window
// with the bevel's own palette, so no colour is fixed here.
class TBevelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawsTwoLinesAlongItsBottom_data();
    void drawsTwoLinesAlongItsBottom();

private:
    std::unique_ptr<QWidget> FWindow;
    TBevel* FBevel = nullptr;
};

void TBevelTest::init()
{
    FWindow = std::make_unique<QWidget>();
    FWindow->resize(287, 20);
    FBevel = new TBevel(FWindow.get());
    FBevel->setGeometry(10, 8, 267, 2);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
}

void TBevelTest::cleanup()
{
    FWindow.reset();
}

void TBevelTest::drawsTwoLinesAlongItsBottom_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPalette::ColorRole>("role");

    // Both lines are as long as the bevel is wide.
    QTest::newRow("dark upper line") << QPoint(93, 0) << QPalette::Dark;
    QTest::newRow("dark line, first column") << QPoint(0, 0) << QPalette::Dark;
    // The bevel is 267 wide, so its last column is 266; a line one pixel short fails here.
    QTest::newRow("dark line, last column") << QPoint(266, 0) << QPalette::Dark;
    QTest::newRow("light lower line") << QPoint(93, 1) << QPalette::Light;
    QTest::newRow("light line, first column") << QPoint(0, 1) << QPalette::Light;
    QTest::newRow("light line, last column") << QPoint(266, 1) << QPalette::Light;
}

void TBevelTest::drawsTwoLinesAlongItsBottom()
{
    QFETCH(QPoint, at);
    QFETCH(QPalette::ColorRole, role);

    const QImage shot = FWindow->grab().toImage();
    // Every device pixel of the logical one: each line stays one logical pixel high.
    const QRect device = devicePixels(QRect(at + FBevel->pos(), QSize(1, 1)), FWindow->devicePixelRatio());
    // An empty rectangle would let the loops below pass without comparing a pixel. For the row at
    // (93, 0) the logical pixel looked up is (103, 8) in the window, as the bevel stands at (10,
    // 8).
    QVERIFY(!device.isEmpty());
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            QCOMPARE(shot.pixelColor(x, y).rgb(), FBevel->palette().color(role).rgb());
    }
}

QTEST_MAIN(TBevelTest)
#include "tbevel_test.moc"
