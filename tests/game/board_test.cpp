/*
 * Checks the sliding puzzle's board: its sorted layout, which tiles may slide, and whether a
 * layout can be solved. The tests read and rearrange the shared Positions array directly, where
 * index 0 is the gap and the other indexes are tiles, then ask the puzzle's functions about the
 * result. Because that array outlives a test, the fixture resets the state first, and loops that
 * spoil the board reset it again on each round.
 */
#include "game/puzzle.h"
#include "tests/support/case_name.h"
#include "tests/support/cells.h"
#include "tests/support/fake_outside.h"

#include <gtest/gtest.h>

#include <random>

using puzzle::Positions;
using puzzle::TPoint;

namespace {

using cells::PutGapAt;
using cells::TileAt;

class Board : public testing::Test {
protected:
    void SetUp() override { fake::Reset(); }
};

TEST_F(Board, StartsSorted)
{
    // Points are column then row, counted from 1. Tile n belongs at column (n - 1) % 4 + 1 and row
    // (n - 1) / 4 + 1, so tile 15 is at {3, 4}.
    EXPECT_EQ(Positions[0], (TPoint{4, 4}));
    EXPECT_EQ(Positions[1], (TPoint{1, 1}));
    EXPECT_EQ(Positions[4], (TPoint{4, 1}));
    EXPECT_EQ(Positions[5], (TPoint{1, 2}));
    EXPECT_EQ(Positions[15], (TPoint{3, 4}));
    EXPECT_TRUE(puzzle::IsSolved());
    EXPECT_TRUE(puzzle::IsSolvable());
}

TEST_F(Board, AnyTileAwayFromItsCellIsNotSolved)
{
    for (int tile = 1; tile <= puzzle::TileCount; ++tile) {
        puzzle::ResetBoard();
        std::swap(Positions[0], Positions[tile]);
        EXPECT_FALSE(puzzle::IsSolved()) << "tile " << tile;
    }
}

struct SlideCase {
    const char* Name;
    TPoint Gap;
    TPoint Tile;
    bool Slides;
};

class Slide : public Board, public testing::WithParamInterface<SlideCase> {};

TEST_P(Slide, MovesOnlyNeighboursAcrossAnEdge)
{
    const SlideCase& c = GetParam();
    PutGapAt(c.Gap);
    // Looked up after the gap is placed, since placing it can change which tile lies in the cell.
    const int tile = TileAt(c.Tile);
    const auto before = Positions;

    puzzle::TrySlide(tile);

    if (c.Slides) {
        EXPECT_EQ(Positions[tile], c.Gap);
        EXPECT_EQ(Positions[0], c.Tile);
        // Sliding it straight back restores both entries.
        puzzle::TrySlide(tile);
    }
    // Serves both outcomes: a refused slide must have changed nothing, and an accepted one has
    // been undone by now.
    for (int n = 0; n <= puzzle::TileCount; ++n)
        EXPECT_EQ(Positions[n], before[n]) << "tile " << n;
}

// The two "NotBeside" rows hold cells that follow each other in reading order, such as {4, 1} and
// {1, 2}, but share no edge; a test on cell numbers alone would let them slide.
const SlideCase slideCases[] = {
    SlideCase{"LeftOfGap", {2, 2}, {1, 2}, true},
    SlideCase{"RightOfGap", {2, 2}, {3, 2}, true},
    SlideCase{"AboveGap", {2, 2}, {2, 1}, true},
    SlideCase{"BelowGap", {2, 2}, {2, 3}, true},
    SlideCase{"Tile12AboveHomeGap", {4, 4}, {4, 3}, true},
    SlideCase{"Tile15LeftOfHomeGap", {4, 4}, {3, 4}, true},
    SlideCase{"CornerGapBelow", {1, 1}, {1, 2}, true},
    SlideCase{"Diagonal", {4, 4}, {3, 3}, false},
    SlideCase{"DiagonalOtherWay", {2, 2}, {3, 1}, false},
    SlideCase{"TwoAboveInColumn", {4, 4}, {4, 2}, false},
    SlideCase{"TwoAwayInRow", {1, 3}, {3, 3}, false},
    SlideCase{"FarCorner", {1, 1}, {4, 4}, false},
    SlideCase{"EndOfRowAboveIsNotBeside", {1, 2}, {4, 1}, false},
    SlideCase{"StartOfRowBelowIsNotBeside", {4, 2}, {1, 3}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Slide, testing::ValuesIn(slideCases), CaseName<SlideCase>);

// The parity rule must agree with what slides can do: slides from the sorted layout
// never make it unsolvable, and one exchange of two tiles always does.
TEST_F(Board, SolvabilityFollowsSlidesAndExchanges)
{
    std::mt19937 random(7);
    for (int walk = 0; walk < 200; ++walk) {
        puzzle::ResetBoard();
        // Walks grow from 0 to 597 attempts; a tile that is not beside the gap stays put, so fewer
        // of them move anything.
        const int steps = walk * 3;
        for (int i = 0; i < steps; ++i)
            puzzle::TrySlide(std::uniform_int_distribution<int>(1, 15)(random));
        ASSERT_TRUE(puzzle::IsSolvable()) << "after walk " << walk;

        const int a = std::uniform_int_distribution<int>(1, 15)(random);
        // The next tile, with 15 wrapping round to 1, so b differs from a and the exchange is a
        // real one. It flips the parity of the tiles while the gap stays where it is.
        const int b = a % 15 + 1;
        std::swap(Positions[a], Positions[b]);
        ASSERT_FALSE(puzzle::IsSolvable()) << "after exchanging " << a << " and " << b;
    }
}

} // namespace
