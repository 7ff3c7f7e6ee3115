// A tile alone in a window set in the game's face, drawn at the display's scale.
#include "tests/support/devicepixels.h"
#include "ui/controls/tpanel.h"
#include "ui/controls/typeface.h"

#include <QFontInfo>
#include <QTest>

#include <memory>

class TPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawsFaceAndRaisedEdge_data();
    void drawsFaceAndRaisedEdge();
    void numberFitsInsideTheEdge();

private:
    std::unique_ptr<QWidget> FWindow;
    // A child of FWindow, which deletes it in cleanup().
    TPanel* FTile = nullptr;
};

void TPanelTest::init()
{
    FWindow = std::make_unique<QWidget>();
    FWindow->setFont(WindowFont());
    FWindow->resize(80, 75);
    FTile = new TPanel(FWindow.get());
    FTile->setGeometry(10, 10, 60, 55);
    FTile->setText(QStringLiteral("1"));
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
}

void TPanelTest::cleanup()
{
    FWindow.reset();
}

void TPanelTest::drawsFaceAndRaisedEdge_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("color");

    // Where in the tile, and in which colour: a palette's role, or navy where there is none.
    QTest::newRow("face") << QPoint(5, 5) << QPalette::NoRole << QColor(0x00, 0x00, 0x80);
    // The edge rows probe near the middle of each side, away from the corners where light and dark
    // meet.
    QTest::newRow("light top edge") << QPoint(30, 0) << QPalette::Light << QColor();
    QTest::newRow("light left edge") << QPoint(0, 30) << QPalette::Light << QColor();
    // The tile is 60 by 55, so its last column is 59 and its last row 54.
    QTest::newRow("dark right edge") << QPoint(59, 30) << QPalette::Dark << QColor();
    QTest::newRow("dark bottom edge") << QPoint(30, 54) << QPalette::Dark << QColor();
}

void TPanelTest::drawsFaceAndRaisedEdge()
{
    QFETCH(QPoint, at);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, color);

    // The edges follow whatever palette the tile has when the test runs; only the face has a fixed
    // colour.
    const QColor expected = role == QPalette::NoRole ? color : FTile->palette().color(role);
    const QImage shot = FWindow->grab().toImage();
    // Every device pixel of the logical pixel, so that edges stay sharp at any scale.
    const QRect device = devicePixels(QRect(at + FTile->pos(), QSize(1, 1)), FWindow->devicePixelRatio());
    // Without this an empty rectangle would skip the loops and pass unchecked.
    QVERIFY(!device.isEmpty());
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            QCOMPARE(shot.pixelColor(x, y).rgb(), expected.rgb());
    }
}

void TPanelTest::numberFitsInsideTheEdge()
{
    for (int n = 1; n <= 15; ++n) {
        FTile->setText(QString::number(n));
        // Fails if a substitute face was used, whose digits would make the measurement below
        // meaningless.
        QCOMPARE(QFontInfo(FTile->font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(FTile->font().pixelSize(), 45);
        // This rectangle is relative to the start of the baseline, so its top is negative for
        // digits. It has to be moved into the tile before the two can be compared.
        QRect ink = FTile->fontMetrics().tightBoundingRect(FTile->text());
        ink.moveCenter(FTile->rect().center());
        // Leaves out the one-pixel edge, so the ink has 58 by 53 pixels. What is tested is that
        // the number has room when centred, not where the tile draws it.
        QVERIFY2(FTile->rect().adjusted(1, 1, -1, -1).contains(ink), qPrintable(FTile->text()));
    }
}

QTEST_MAIN(TPanelTest)
#include "tpanel_test.moc"
