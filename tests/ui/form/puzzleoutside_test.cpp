// The clock and the counter the window serves the puzzle.
#include "ui/form/puzzleoutside.h"

#include <QElapsedTimer>
#include <QTest>

#include <random>
#include <set>

class PuzzleOutsideTest : public QObject {
    Q_OBJECT

private slots:
    void clockAndCounterForThePuzzle();
};

void PuzzleOutsideTest::clockAndCounterForThePuzzle()
{
    // The clock and the counter need no window.
    const puzzle::TOutside outside = WindowOutside(nullptr);
    QElapsedTimer elapsed;
    const std::int64_t start = outside.TickCount();
    elapsed.start();
    QTest::qSleep(300);
    const std::int64_t ticks = outside.TickCount() - start;
    QVERIFY2(ticks >= 290 && ticks <= elapsed.elapsed() + 2, qPrintable(QString::number(ticks)));

    // The shuffle seeds each of its passes afresh from the counter: it must have moved on by
    // the next pass.
    std::set<std::uint32_t> seeds;
    for (int pass = 0; pass < 36; ++pass) {
        std::mt19937 generator(outside.PerformanceCounter());
        seeds.insert(static_cast<std::uint32_t>(generator()));
    }
    QVERIFY2(seeds.size() > 18, qPrintable(QString::number(seeds.size())));
}

QTEST_GUILESS_MAIN(PuzzleOutsideTest)
#include "puzzleoutside_test.moc"
