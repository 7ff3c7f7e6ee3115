/*
 * Plays the sliding puzzle through its own calls and checks what clicks do to the board, the
 * game's flags, the clock and the win message. The puzzle keeps its state in globals, so the Game
 * tests begin with fake::Reset(), and time passes just when a test writes fake::clockMs. A test
 * therefore sets the clock before the click that should read it, then looks at the globals and at
 * what the fake recorded. Elapsed checks the wording of times alone, without a game.
 */
#include "game/puzzle.h"
#include "tests/support/case_name.h"
#include "tests/support/cells.h"
#include "tests/support/fake_outside.h"
#include "tests/support/solver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

using puzzle::Positions;
using puzzle::TPoint;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Game : public testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    // Opens a game whose layout is one slide from sorted: tile 12 below the gap.
    static void OpenOneSlideFromWin()
    {
        // The order matters: the shuffle opens the game, the reset sorts the tiles without closing
        // it, and TrySlide moves tile 12 from (4, 3) to (4, 4) without counting as a click.
        // Clearing placed last drops the shuffle's own fifteen placements.
        puzzle::ShuffleTiles();
        puzzle::ResetBoard();
        puzzle::TrySlide(12);
        fake::placed.clear();
    }
};

TEST_F(Game, ClicksBeforeTheFirstStartChangeNothing)
{
    const auto sorted = Positions;
    // Tiles 12 and 15 both border the gap of the sorted board at (4, 4), so either would slide if
    // a game were open.
    puzzle::ClickTile(12);
    puzzle::ClickTile(15);

    EXPECT_THAT(fake::placed, IsEmpty());
    EXPECT_THAT(fake::messages, IsEmpty());
    EXPECT_EQ(Positions, sorted);
    EXPECT_FALSE(puzzle::Playing);
    EXPECT_TRUE(puzzle::WaitingFirstClick);
    EXPECT_EQ(puzzle::StartTicks, 0);
}

TEST_F(Game, FirstCountedClickStartsTheClockEvenWhenItsTileCannotMove)
{
    OpenOneSlideFromWin();
    const auto before = Positions;

    fake::clockMs = 5'000;
    puzzle::ClickTile(1);
    EXPECT_EQ(puzzle::StartTicks, 5'000);
    EXPECT_FALSE(puzzle::WaitingFirstClick);
    EXPECT_EQ(Positions, before);
    EXPECT_THAT(fake::placed, ElementsAre(1)) << "the clicked tile is placed, moved or not";

    fake::clockMs = 6'000;
    // The gap is at (4, 3) and tile 11 at (3, 3), so this click does slide, one column to the
    // right.
    puzzle::ClickTile(11);
    EXPECT_EQ(puzzle::StartTicks, 5'000) << "only the first click starts the clock";
    EXPECT_EQ(Positions[11], (TPoint{4, 3}));
    EXPECT_THAT(fake::placed, ElementsAre(1, 11));
}

TEST_F(Game, WinningClickClosesTheGameAndReportsTheTime)
{
    OpenOneSlideFromWin();
    fake::clockMs = 2'000;
    puzzle::ClickTile(1);
    fake::clockMs = 2'000 + 12'045;

    bool sawOpenMessage = false;
    // Runs inside ClickTile(12), from the fake's message call. It holds a local by reference, so
    // no message may be shown between the end of this test and the next Reset(), which drops the
    // hook.
    fake::whileMessageOpen = [&] {
        sawOpenMessage = true;
        EXPECT_FALSE(puzzle::Playing);
        EXPECT_TRUE(puzzle::WaitingFirstClick);
        EXPECT_EQ(puzzle::StartTicks, 12'045) << "holds the elapsed time while the box is open";
        EXPECT_THAT(fake::placed, ElementsAre(1, 12)) << "the last tile is placed before the box opens";
    };
    puzzle::ClickTile(12);

    // Without this check, a message that never opened would leave the expectations in the hook
    // unrun and unnoticed.
    EXPECT_TRUE(sawOpenMessage);
    EXPECT_THAT(fake::messages, ElementsAre("You Won!\rTime: 12.045 Seconds"));
    EXPECT_THAT(fake::placed, ElementsAre(1, 12));
    EXPECT_TRUE(puzzle::IsSolved());
    EXPECT_EQ(puzzle::StartTicks, 0);
}

// Whatever reaches the puzzle while the win message is open, a game mixed and begun then
// keeps the clock of its own first click once the message has closed.
TEST_F(Game, GameBegunWhileTheWinMessageIsOpenKeepsItsOwnClock)
{
    OpenOneSlideFromWin();
    bool begun = false;
    fake::whileMessageOpen = [&] {
        // The hook stays installed for the second win too; the guard keeps that message from
        // shuffling the board again.
        if (std::exchange(begun, true))
            return;
        puzzle::ShuffleTiles();
        fake::clockMs = 3'000'000;
        puzzle::ClickTile(1);
    };
    // First click and winning click in one: it opens the first message, and the hook starts the
    // second game before this call returns.
    puzzle::ClickTile(12);
    ASSERT_TRUE(begun);
    EXPECT_TRUE(puzzle::Playing);
    EXPECT_FALSE(puzzle::WaitingFirstClick);
    EXPECT_EQ(puzzle::StartTicks, 3'000'000);

    // Solved from the board as it stands after the hook's click on tile 1. Each click comes 100 ms
    // after the one before, so 30 clicks would win at 3'003'000, 3'000 ms after the start, and
    // read "3.000 Seconds".
    const auto clicks = solver::ClicksToSort(Positions);
    ASSERT_TRUE(clicks.has_value());
    for (const int tile : *clicks) {
        fake::clockMs += 100;
        puzzle::ClickTile(tile);
    }
    ASSERT_EQ(fake::messages.size(), 2u);
    EXPECT_EQ(fake::messages[1],
        "You Won!\rTime: " + puzzle::FormatElapsed(static_cast<std::int64_t>(clicks->size()) * 100));
}

TEST_F(Game, AfterAWinTilesAreDeadUntilTheNextShuffle)
{
    OpenOneSlideFromWin();
    puzzle::ClickTile(12);
    ASSERT_EQ(fake::messages.size(), 1u);
    fake::placed.clear();

    // Both tiles border the gap again on the sorted board, so a closed game is all that holds
    // them.
    puzzle::ClickTile(15);
    puzzle::ClickTile(12);
    EXPECT_THAT(fake::placed, IsEmpty());
    EXPECT_TRUE(puzzle::IsSolved());

    puzzle::ShuffleTiles();
    fake::clockMs = 9'000'000;
    puzzle::ClickTile(1);
    EXPECT_EQ(puzzle::StartTicks, 9'000'000) << "the next game's clock starts at its own first click";
}

TEST_F(Game, SolvedTestRunsAfterEveryCountedClickEvenWithoutAMove)
{
    puzzle::ShuffleTiles();
    puzzle::ResetBoard();
    // Tile 1 is far from the gap, yet the board is already sorted, so this click wins. It also
    // starts the clock, hence a time of zero.
    puzzle::ClickTile(1);
    EXPECT_THAT(fake::messages, ElementsAre("You Won!\rTime: 0.000 Seconds"));
}

TEST_F(Game, ShuffleInMidGameKeepsTheClockOfTheEarlierFirstClick)
{
    puzzle::ShuffleTiles();
    fake::clockMs = 1'000;
    puzzle::ClickTile(3);
    fake::clockMs = 50'000;
    puzzle::ShuffleTiles();
    EXPECT_EQ(puzzle::StartTicks, 1'000);
    EXPECT_FALSE(puzzle::WaitingFirstClick);

    puzzle::ResetBoard();
    puzzle::TrySlide(12);
    // Counted from the click on tile 3 at 1'000, not from the second shuffle: 75.3 seconds are
    // 1.255 minutes, cut to 1.2.
    fake::clockMs = 1'000 + 75'300;
    puzzle::ClickTile(12);
    EXPECT_THAT(fake::messages, ElementsAre("You Won!\rTime: 1.2 Minutes"));
}

// Mix, play to the end by clicks, read the time, mix again: the whole cycle by calls.
TEST_F(Game, WholeCycleThroughThePuzzlesOwnOperations)
{
    for (int round = 0; round < 3; ++round) {
        puzzle::ShuffleTiles();
        ASSERT_TRUE(puzzle::Playing);
        const auto clicks = solver::ClicksToSort(Positions);
        ASSERT_TRUE(clicks.has_value()) << "round " << round;

        // With a single click the first would also be the last, and the clock would start and stop
        // at the same moment.
        ASSERT_GE(clicks->size(), 2u);
        // The fake is not reset between rounds, so each round counts from wherever the last one
        // left the clock.
        const std::int64_t start = fake::clockMs;
        fake::messages.clear();
        for (std::size_t i = 0; i < clicks->size(); ++i) {
            ASSERT_TRUE(fake::messages.empty()) << "won before the last click";
            // The last click comes 83.456 seconds after the first.
            fake::clockMs = i + 1 < clicks->size() ? start + static_cast<std::int64_t>(i) : start + 83'456;
            puzzle::ClickTile((*clicks)[i]);
        }
        ASSERT_THAT(fake::messages, ElementsAre("You Won!\rTime: 1.3 Minutes"));
        EXPECT_FALSE(puzzle::Playing);
    }
}

// Name becomes part of the test's name through CaseName, so it must be unique in the table and
// hold just letters and digits.
struct ElapsedCase {
    const char* Name;
    std::int64_t Ms;
    const char* Text;
};

class Elapsed : public testing::TestWithParam<ElapsedCase> {};

TEST_P(Elapsed, Formats)
{
    EXPECT_EQ(puzzle::FormatElapsed(GetParam().Ms), GetParam().Text);
}

// Seconds give way to minutes at 61'000 ms, not at 60'000. Tenths of a minute are cut: 125'999 ms
// are 2.09 minutes and read 2.0. The last case needs more than 32 bits.
const ElapsedCase elapsedCases[] = {
    ElapsedCase{"Nothing", 0, "0.000 Seconds"},
    ElapsedCase{"FewMilliseconds", 5, "0.005 Seconds"},
    ElapsedCase{"LastMillisecondOfTheFirstSecond", 999, "0.999 Seconds"},
    ElapsedCase{"OneSecond", 1'000, "1.000 Seconds"},
    ElapsedCase{"MillisecondsWithALeadingZero", 12'045, "12.045 Seconds"},
    ElapsedCase{"MillisecondsWithATrailingZero", 12'450, "12.450 Seconds"},
    ElapsedCase{"SixtySeconds", 60'000, "60.000 Seconds"},
    ElapsedCase{"LastMillisecondInSeconds", 60'999, "60.999 Seconds"},
    ElapsedCase{"FirstWholeSecondInMinutes", 61'000, "1.0 Minutes"},
    ElapsedCase{"TenthsOfAMinute", 75'300, "1.2 Minutes"},
    ElapsedCase{"TenthsCutNotRounded", 125'999, "2.0 Minutes"},
    ElapsedCase{"AnHour", 3'600'000, "60.0 Minutes"},
    ElapsedCase{"TenThousandDays", 864'000'000'000, "14400000.0 Minutes"},
};

INSTANTIATE_TEST_SUITE_P(Times, Elapsed, testing::ValuesIn(elapsedCases), CaseName<ElapsedCase>);

} // namespace
