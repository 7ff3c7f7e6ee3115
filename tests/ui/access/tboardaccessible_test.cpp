// What a screen reader reads of a board of fifteen tiles and the gap, and what it hears when a
// tile moves.
#include "game/puzzle.h"
#include "tests/support/recordingbridge.h"
#include "ui/access/serveaccessible.h"
#include "ui/access/tboardaccessible.h"
#include "ui/controls/boardplaces.h"
#include "ui/controls/tjvpanel.h"
#include "ui/controls/tpanel.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QtPlugin>

#include <memory>
#include <utility>

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

class TBoardAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void areaKeepsTheInterfaceItWasNamedWith();
    void plainWidgetReadsAsQtsOwn();
    void boardIsReadRowByRow_data();
    void boardIsReadRowByRow();
    void gapsNewCellIsSent();

private:
    TPanel* tile(int n) const { return FTiles.at(n - 1); }
    // Moves tile n to its cell, as the window does, and tells screen readers.
    void place(int n) const
    {
        tile(n)->move(boardplaces::PlaceOf(puzzle::Positions.at(static_cast<std::size_t>(n))));
        TBoardAccessible::TileMoved(tile(n));
    }
    QAccessibleInterface* gap() const;

    std::unique_ptr<TJvPanel> FArea;
    // What the area's interface was when it was named, before its tiles came.
    QAccessibleInterface* FNamed = nullptr;
    QList<TPanel*> FTiles;
};

void TBoardAccessibleTest::initTestCase()
{
    ServeAccessible();
}

void TBoardAccessibleTest::init()
{
    puzzle::ResetBoard();
    FArea = std::make_unique<TJvPanel>();
    FArea->resize(289, 265);
    // Named first, as the form names it.
    FArea->setAccessibleName(QStringLiteral("Tiles"));
    FNamed = QAccessible::queryAccessibleInterface(FArea.get());
    FTiles.clear();
    for (int n = 1; n <= puzzle::TileCount; ++n) {
        auto* panel = new TPanel(FArea.get());
        panel->setText(QString::number(n));
        panel->setTag(n);
        panel->resize(60, 55);
        FTiles.append(panel);
        place(n);
    }
    FArea->show();
    QVERIFY(QTest::qWaitForWindowExposed(FArea.get()));
    SentEvents().clear();
}

void TBoardAccessibleTest::cleanup()
{
    FArea.reset();
}

QAccessibleInterface* TBoardAccessibleTest::gap() const
{
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(FArea.get());
    for (int index = 0; index < board->childCount(); ++index) {
        if (board->child(index)->object() == nullptr)
            return board->child(index);
    }
    return nullptr;
}

void TBoardAccessibleTest::boardIsReadRowByRow_data()
{
    QTest::addColumn<QList<int>>("slides");

    QTest::newRow("sorted") << QList<int>{};
    QTest::newRow("gap in the first cell") << QList<int>{12, 8, 4, 3, 2, 1};
    QTest::newRow("gap inside") << QList<int>{15, 11, 10, 6};
    QTest::newRow("gap on the left edge") << QList<int>{15, 14, 13, 9};
}

void TBoardAccessibleTest::boardIsReadRowByRow()
{
    QFETCH(QList<int>, slides);
    for (const int n : slides)
        puzzle::TrySlide(n);
    for (int n = 1; n <= puzzle::TileCount; ++n)
        place(n);

    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(FArea.get());
    QCOMPARE(board->childCount(), 16);
    for (int index = 0; index < 16; ++index) {
        const puzzle::TPoint cell{index % 4 + 1, index / 4 + 1};
        int number = 0;
        while (!puzzle::SamePos(puzzle::Positions.at(static_cast<std::size_t>(number)), cell))
            ++number;
        QAccessibleInterface* child = board->child(index);
        const QString place = QStringLiteral("row %1, column %2").arg(cell.Y).arg(cell.X);
        QCOMPARE(child->text(QAccessible::Name),
            number == 0 ? QStringLiteral("Gap at ") + place : QString::number(number));
        QCOMPARE(child->parent(), board);
        QCOMPARE(board->indexOfChild(child), index);
        if (number != 0)
            continue;
        // The gap is where the screen shows no tile.
        QCOMPARE(child->text(QAccessible::Description), place);
        QCOMPARE(child->role(), QAccessible::StaticText);
        const QRect gap = child->rect();
        QCOMPARE(gap.size(), tile(1)->size());
        QCOMPARE(board->childAt(gap.center().x(), gap.center().y()), child);
        for (int n = 1; n <= puzzle::TileCount; ++n)
            QVERIFY(!QRect(tile(n)->mapToGlobal(QPoint()), tile(n)->size()).intersects(gap));
    }
}

void TBoardAccessibleTest::gapsNewCellIsSent()
{
    QAccessibleInterface* theGap = gap();
    QVERIFY(theGap != nullptr);
    QCOMPARE(theGap->text(QAccessible::Name), QStringLiteral("Gap at row 4, column 4"));

    puzzle::TrySlide(12);
    place(12);
    // The tile has moved, and so has the gap, whose name and description say where to now.
    QVERIFY(WasSent(QAccessible::LocationChanged, QAccessible::queryAccessibleInterface(tile(12))));
    QVERIFY(WasSent(QAccessible::LocationChanged, theGap));
    QVERIFY(WasSent(QAccessible::NameChanged, theGap));
    QVERIFY(WasSent(QAccessible::DescriptionChanged, theGap));
    QCOMPARE(theGap->text(QAccessible::Name), QStringLiteral("Gap at row 3, column 4"));
    QCOMPARE(theGap->text(QAccessible::Description), QStringLiteral("row 3, column 4"));
}

// The interface the area got when it was named, with no tile yet, is the board, kept.
void TBoardAccessibleTest::areaKeepsTheInterfaceItWasNamedWith()
{
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(FArea.get());
    QCOMPARE(board, FNamed);
    QVERIFY(dynamic_cast<TBoardAccessible*>(board) != nullptr);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Tiles"));
    QCOMPARE(board->childCount(), 16);
}

// A plain widget, such as those inside the message box, is no board: no gap among its children.
void TBoardAccessibleTest::plainWidgetReadsAsQtsOwn()
{
    QWidget box;
    auto* label = new QLabel(QStringLiteral("A label"), &box);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(dynamic_cast<TBoardAccessible*>(accessible) == nullptr);
    QCOMPARE(accessible->childCount(), 1);
    QCOMPARE(accessible->child(0)->object(), label);
    QCOMPARE(accessible->indexOfChild(accessible->child(0)), 0);
    QCOMPARE(accessible->role(), QAccessible::Client);
}

QTEST_MAIN(TBoardAccessibleTest)
#include "tboardaccessible_test.moc"
