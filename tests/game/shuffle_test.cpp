#include "game/puzzle.h"
#include "tests/support/case_name.h"
#include "tests/support/cells.h"
#include "tests/support/fake_outside.h"
#include "tests/support/solver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using puzzle::Positions;
using puzzle::TPoint;

namespace {

class Shuffle : public testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    // A fresh program whose counter reads the same value at every pass.
    static void FreezeCounter(std::uint32_t seed)
    {
        fake::Reset();
        fake::counterFrozen = true;
        fake::counter = seed * 2'654'435'761u;
    }

    static bool Sorted(const std::array<TPoint, 16>& layout, int tile)
    {
        return layout[tile] == TPoint{(tile - 1) % 4 + 1, (tile - 1) / 4 + 1};
    }
};

TEST_F(Shuffle, PlacesEveryTileInOrderAndOpensTheGameOnly)
{
    fake::clockMs = 777;
    puzzle::ShuffleTiles();
    EXPECT_THAT(fake::placed, testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    EXPECT_TRUE(puzzle::Playing);
    EXPECT_TRUE(puzzle::WaitingFirstClick);
    EXPECT_EQ(puzzle::StartTicks, 0);
}

// Over many shuffles, from the sorted layout and from half-played ones: the gap stays,
// every cell is held once, and the layout can be sorted but is not sorted yet.
TEST_F(Shuffle, GivesSolvableUnsortedLayoutsAndKeepsTheGap)
{
    for (int round = 0; round < 2'000; ++round) {
        if (round % 2 == 1) {
            for (const int tile : {12, 11, 7, 6, 10})
                puzzle::TrySlide(tile);
        }
        const TPoint gap = Positions[0];
        puzzle::ShuffleTiles();

        ASSERT_EQ(Positions[0], gap) << "round " << round;
        ASSERT_TRUE(cells::HoldsEveryCellOnce()) << "round " << round;
        ASSERT_TRUE(puzzle::IsSolvable()) << "round " << round;
        ASSERT_FALSE(puzzle::IsSolved()) << "round " << round;
    }
}

// A search confirms that shuffled layouts really can be sorted, whatever the parity
// rule says.
TEST_F(Shuffle, LayoutsCanBeSortedBySlides)
{
    for (int round = 0; round < 10; ++round) {
        puzzle::ShuffleTiles();
        EXPECT_TRUE(solver::ClicksToSort(Positions).has_value()) << "round " << round;
    }
}

// A frozen counter gives every pass the same rotation length k, so the passes move tiles
// 1 to k or none of them. Tiles above k keep their cells; 14 and 15 trade at the end, and
// at most tiles 1 to 3 take part in making the layout solvable.
TEST_F(Shuffle, FrozenCounterLeavesTilesAboveTheRotationInPlace)
{
    int movedSomeMiddleTile = 0;
    int rotatedTile15 = 0;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        FreezeCounter(seed);
        const auto sorted = Positions;
        puzzle::ShuffleTiles();

        bool movedAbove = false;
        for (int tile = 13; tile >= 4; --tile) {
            const bool moved = !Sorted(Positions, tile);
            ASSERT_FALSE(movedAbove && !moved) << "seed " << seed << ": tile " << tile << " kept its cell";
            movedAbove = movedAbove || moved;
        }
        movedSomeMiddleTile += movedAbove ? 1 : 0;
        // Without a rotation of all fifteen, the final exchange puts tile 14 in 15's cell.
        rotatedTile15 += Positions[14] == sorted[15] ? 0 : 1;
        if (!movedAbove) {
            EXPECT_EQ(Positions[14], sorted[15]) << "seed " << seed;
            EXPECT_EQ(Positions[15], sorted[14]) << "seed " << seed;
        }
        ASSERT_TRUE(puzzle::IsSolvable()) << "seed " << seed;
        ASSERT_FALSE(puzzle::IsSolved()) << "seed " << seed;
    }
    EXPECT_GT(movedSomeMiddleTile, 0);
    EXPECT_GT(rotatedTile15, 0) << "no rotation reached tile 15";
}

// A seed whose passes cancel out, so that a shuffle only exchanges tiles 14 and 15 and then
// makes the layout solvable.
std::uint32_t CancellingSeed()
{
    for (std::uint32_t seed = 0;; ++seed) {
        fake::Reset();
        fake::counterFrozen = true;
        fake::counter = seed * 2'654'435'761u;
        puzzle::ShuffleTiles();
        bool cancelled = true;
        for (int tile = 4; tile <= 13; ++tile)
            cancelled = cancelled && Positions[tile] == TPoint{(tile - 1) % 4 + 1, (tile - 1) / 4 + 1};
        if (cancelled)
            return seed;
    }
}

struct ExchangeCase {
    const char* Name;
    // Pairs of tiles exchanged from the sorted layout, 14 and 15 among them.
    std::vector<std::pair<int, int>> Exchanged;
};

void PrintTo(const ExchangeCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SolvableExchange : public Shuffle, public testing::WithParamInterface<ExchangeCase> {};

// Tiles 1 and 2 stand crossed when the passes end, and the layout cannot be sorted: one
// exchange among the first three tiles must make it solvable without sorting it.
TEST_P(SolvableExchange, MakesTheLayoutSolvableAndLeavesItUnsorted)
{
    const std::uint32_t seed = CancellingSeed();
    FreezeCounter(seed);
    for (const auto& [a, b] : GetParam().Exchanged)
        std::swap(Positions[a], Positions[b]);
    const auto start = Positions;
    std::swap(Positions[14], Positions[15]);
    const auto afterPasses = Positions;
    ASSERT_FALSE(puzzle::IsSolvable());
    Positions = start;

    puzzle::ShuffleTiles();

    EXPECT_TRUE(puzzle::IsSolvable());
    EXPECT_FALSE(puzzle::IsSolved());
    int changed = 0;
    for (int tile = 0; tile <= puzzle::TileCount; ++tile) {
        const bool moved = !(Positions[tile] == afterPasses[tile]);
        EXPECT_TRUE(!moved || (tile >= 1 && tile <= 3)) << "tile " << tile;
        changed += moved ? 1 : 0;
    }
    EXPECT_EQ(changed, 2);
}

const ExchangeCase exchangeCases[] = {
    {"RestSorted", {{1, 2}, {14, 15}}},
    {"RestUnsorted", {{1, 2}, {5, 6}, {9, 10}, {14, 15}}},
};

INSTANTIATE_TEST_SUITE_P(
    CrossedTiles, SolvableExchange, testing::ValuesIn(exchangeCases), CaseName<ExchangeCase>);

// Twice in a row with a frozen counter: when the passes cancel out, the first shuffle
// ends one exchange from sorted and the second must not undo it into the sorted layout.
TEST_F(Shuffle, SecondShuffleStartsFromTheFirstAndStaysUnsorted)
{
    int cancelled = 0;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        FreezeCounter(seed);
        puzzle::ShuffleTiles();
        const auto first = Positions;
        puzzle::ShuffleTiles();

        ASSERT_TRUE(puzzle::IsSolvable()) << "seed " << seed;
        ASSERT_FALSE(puzzle::IsSolved()) << "seed " << seed;
        ASSERT_TRUE(cells::HoldsEveryCellOnce()) << "seed " << seed;
        EXPECT_NE(Positions, first) << "seed " << seed;

        bool passesCancelled = true;
        for (int tile = 4; tile <= 13; ++tile)
            passesCancelled = passesCancelled && Sorted(first, tile);
        cancelled += passesCancelled ? 1 : 0;
    }
    EXPECT_GT(cancelled, 0) << "no seed made the passes cancel out";
}

} // namespace
