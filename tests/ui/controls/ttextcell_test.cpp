// The cell of a line of Tahoma, and where its text begins in a box.
#include "ui/controls/ttextcell.h"
#include "ui/controls/typeface.h"

#include <QFontMetrics>
#include <QRect>
#include <QTest>

// Two tables: tahomasCell checks the height of the cell at the sizes in use, and textOrigin checks
// where a text starts when that cell is placed in a box.
class TTextCellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tahomasCell_data();
    void tahomasCell();
    void textOrigin_data();
    void textOrigin();
};

void TTextCellTest::initTestCase()
{
    // Has to run before any row, since tahomasCell() asks for the face by name and would otherwise
    // measure whatever Qt substitutes.
    LoadTahoma();
}

void TTextCellTest::tahomasCell_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("ascent");
    QTest::addColumn<int>("descent");

    // Its ascent and descent for the screen, each rounded to whole pixels.
    QTest::newRow("texts") << 11 << false << 11 << 2;
    // Bold must not change the cell: the same 11 and 2 as the plain face.
    QTest::newRow("caption") << 11 << true << 11 << 2;
    QTest::newRow("tiles' numbers") << 45 << false << 45 << 9;
}

void TTextCellTest::tahomasCell()
{
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(int, ascent);
    QFETCH(int, descent);

    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    const TTextCell cell = TextCell(font);
    QCOMPARE(cell.Ascent, ascent);
    QCOMPARE(cell.Descent, descent);
    QCOMPARE(cell.Height(), ascent + descent);
}

void TTextCellTest::textOrigin_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("centredAcross");

    // The cell is 13 pixels high; the baseline stands 11 below its top.
    QTest::newRow("top left") << QRect(5, 7, 100, 20) << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop) << 7
                              << false;
    // The box leaves 20 - 13 = 7 pixels over, and half of that, rounded down, is 3.
    QTest::newRow("centred") << QRect(5, 7, 100, 20) << Qt::Alignment(Qt::AlignCenter) << 7 + 3 << true;
    // Here 18 - 13 = 5 pixels are left over: 2 go above the cell and 3 below.
    QTest::newRow("centred, the odd pixel below")
        << QRect(5, 7, 100, 18) << Qt::Alignment(Qt::AlignCenter) << 7 + 2 << true;
    // The cell is one pixel taller than the box. Half of -1 must come out as 0, as C++ division
    // gives; rounding down would lift the text to 6.
    QTest::newRow("centred in a box one pixel low")
        << QRect(5, 7, 100, 12) << Qt::Alignment(Qt::AlignCenter) << 7 << true;
}

void TTextCellTest::textOrigin()
{
    QFETCH(QRect, box);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(int, top);
    QFETCH(bool, centredAcross);

    const QFont font = WindowFont();
    const QString text = QStringLiteral("Start");
    const QPoint origin = TextOrigin(font, box, alignment, text);
    // The origin is on the baseline, not at the top of the cell: for the centred row, 10 + 11 =
    // 21.
    QCOMPARE(origin.y(), top + 11);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    // The width is measured and not written down. A text 25 wide, centred in the box 100 wide at
    // 5, would begin at 5 + 37 = 42.
    QCOMPARE(origin.x(), centredAcross ? box.left() + (box.width() - width) / 2 : box.left());
}

QTEST_MAIN(TTextCellTest)
#include "ttextcell_test.moc"
