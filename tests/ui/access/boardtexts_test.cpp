// What screen readers are told of the board: a press that slides a tile, one that cannot, a
// tile's place and mobility, the gap, the mix.
#include "ui/access/boardtexts.h"

#include "game/puzzle.h"
#include "tests/support/case_name.h"
#include "tests/support/cells.h"
#include "ui/controls/boardplaces.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct TPressCase {
    std::string Name;
    puzzle::TPoint Gap;
    bool Playing;
    // The pressed tile is the one standing in this cell.
    puzzle::TPoint Tile;
    // %1 stands for the pressed tile's number.
    const char* Said;
    const char* Description;
};

const TPressCase PressCases[] = {
    {"LeftOfTheGap",
        {4, 4},
        true,
        {3, 4},
        "%1 moved to row 4, column 4; gap at row 4, column 3",
        "row 4, column 3, can move"},
    {"AboveTheGap",
        {4, 4},
        true,
        {4, 3},
        "%1 moved to row 4, column 4; gap at row 3, column 4",
        "row 3, column 4, can move"},
    {"RightOfTheGap",
        {2, 3},
        true,
        {3, 3},
        "%1 moved to row 3, column 2; gap at row 3, column 3",
        "row 3, column 3, can move"},
    {"BelowTheGap",
        {1, 1},
        true,
        {1, 2},
        "%1 moved to row 1, column 1; gap at row 2, column 1",
        "row 2, column 1, can move"},
    {"Diagonal", {4, 4}, true, {3, 3}, "%1 cannot move", "row 3, column 3"},
    {"TwoAwayInTheRow", {4, 4}, true, {2, 4}, "%1 cannot move", "row 4, column 2"},
    // Next to the gap in the row-by-row order, but at the other end of the row above.
    {"AcrossTheRowsEnd", {1, 2}, true, {4, 1}, "%1 cannot move", "row 1, column 4"},
    {"BesideTheGapBeforeStart", {4, 4}, false, {3, 4}, "%1 cannot move", "row 4, column 3"},
};

class PressTexts : public testing::TestWithParam<TPressCase> {
protected:
    void SetUp() override { puzzle::ResetBoard(); }
    void TearDown() override
    {
        puzzle::ResetBoard();
        puzzle::Playing = false;
    }
};

TEST_P(PressTexts, SayWhatThePressDoes)
{
    const TPressCase& c = GetParam();
    cells::PutGapAt(c.Gap);
    puzzle::Playing = c.Playing;
    const int n = cells::TileAt(c.Tile);

    EXPECT_EQ(boardtexts::TileDescription(n), QString::fromLatin1(c.Description));
    const QString said = boardtexts::PressText(n);
    EXPECT_EQ(said, QString::fromLatin1(c.Said).arg(n));
    // A move is told as the board reads once the tile has slid.
    if (said.contains(QStringLiteral("moved"))) {
        puzzle::TrySlide(n);
        EXPECT_EQ(said,
            QStringLiteral("%1 moved to %2; gap at %3")
                .arg(n)
                .arg(boardplaces::CellText(puzzle::Positions[n]),
                    boardplaces::CellText(puzzle::Positions[0])));
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, PressTexts, testing::ValuesIn(PressCases), CaseName<TPressCase>);

TEST(BoardTexts, GapAndMixTellTheGapsPlace)
{
    puzzle::ResetBoard();
    EXPECT_EQ(boardtexts::GapName(), QStringLiteral("Gap at row 4, column 4"));
    EXPECT_EQ(boardtexts::MixedText(), QStringLiteral("Tiles mixed; gap at row 4, column 4"));
    cells::PutGapAt({2, 3});
    EXPECT_EQ(boardtexts::GapName(), QStringLiteral("Gap at row 3, column 2"));
    EXPECT_EQ(boardtexts::MixedText(), QStringLiteral("Tiles mixed; gap at row 3, column 2"));
    puzzle::ResetBoard();
}

TEST(BoardTexts, JustTheGapsNeighboursCanMove)
{
    puzzle::ResetBoard();
    cells::PutGapAt({2, 3});
    puzzle::Playing = true;
    int movable = 0;
    for (int n = 1; n <= puzzle::TileCount; ++n)
        movable += boardtexts::CanMove(n) ? 1 : 0;
    EXPECT_EQ(movable, 4);
    puzzle::Playing = false;
    puzzle::ResetBoard();
}

} // namespace
