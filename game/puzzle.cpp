#include "game/puzzle.h"

#include "game/outside.h"

#include <random>
#include <utility>

namespace puzzle {

std::array<TPoint, TileCount + 1> Positions;
bool Playing = false;
bool WaitingFirstClick = true;
std::int64_t StartTicks = 0;

namespace {

TOutside Outside;

constexpr int ShufflePasses = 36;

// Tile n's cell in the sorted layout: row by row from the top left.
TPoint SolvedCell(int tile)
{
    return {(tile - 1) % GridSize + 1, (tile - 1) / GridSize + 1};
}

// An exchange of two tiles flips whether the layout can be sorted. Tiles 1 and 2 serve,
// unless each stands in the other's solved cell: exchanging them could then finish the
// puzzle, and tiles 2 and 3 cannot.
void FlipSolvability()
{
    if (SamePos(Positions[1], SolvedCell(2)) && SamePos(Positions[2], SolvedCell(1)))
        std::swap(Positions[2], Positions[3]);
    else
        std::swap(Positions[1], Positions[2]);
}

} // namespace

void Serve(TOutside outside)
{
    Outside = std::move(outside);
}

// --- The board ---

void ResetBoard()
{
    Positions[0] = {GridSize, GridSize};
    for (int tile = 1; tile <= TileCount; ++tile)
        Positions[tile] = SolvedCell(tile);
}

bool SamePos(TPoint a, TPoint b)
{
    return a.X == b.X && a.Y == b.Y;
}

void TrySlide(int tile)
{
    const TPoint gap = Positions[0];
    const TPoint cell = Positions[tile];
    const bool besideGap = (cell.Y == gap.Y && (cell.X == gap.X - 1 || cell.X == gap.X + 1))
        || (cell.X == gap.X && (cell.Y == gap.Y - 1 || cell.Y == gap.Y + 1));
    if (besideGap)
        std::swap(Positions[0], Positions[tile]);
}

bool IsSolved()
{
    for (int tile = 1; tile <= TileCount; ++tile) {
        if (!SamePos(Positions[tile], SolvedCell(tile)))
            return false;
    }
    return true;
}

// On a board of even width with the gap's home in the bottom row, a layout can be sorted
// exactly when the inversions among the tiles, read row by row, plus the gap's row counted
// from the bottom (the bottom row being 1) make an odd number.
bool IsSolvable()
{
    std::array<int, static_cast<std::size_t>(GridSize) * GridSize> tileAt{};
    for (int tile = 0; tile <= TileCount; ++tile)
        tileAt[(Positions[tile].Y - 1) * GridSize + Positions[tile].X - 1] = tile;

    int inversions = 0;
    for (std::size_t i = 0; i < tileAt.size(); ++i) {
        for (std::size_t j = i + 1; j < tileAt.size(); ++j) {
            if (tileAt[i] != 0 && tileAt[j] != 0 && tileAt[i] > tileAt[j])
                ++inversions;
        }
    }
    const int gapRowFromBottom = GridSize - Positions[0].Y + 1;
    return (inversions + gapRowFromBottom) % 2 == 1;
}

// --- The game and its clock ---

void InitGame()
{
    StartTicks = 0;
    Playing = false;
    WaitingFirstClick = true;
    ResetBoard();
}

// The first counted click starts the clock, even when its tile cannot move.
void ClickTile(int tile)
{
    if (!Playing)
        return;
    if (WaitingFirstClick)
        StartTicks = Outside.TickCount();
    WaitingFirstClick = false;
    TrySlide(tile);
    Outside.PlaceTile(tile);
    CheckSolved();
}

void CheckSolved()
{
    if (!IsSolved())
        return;
    WaitingFirstClick = true;
    StartTicks = Outside.TickCount() - StartTicks;
    Playing = false;
    Outside.ShowMessage("You Won!\rTime: " + FormatElapsed(StartTicks));
    // A game begun while the message was open runs on the clock of its own first click.
    if (WaitingFirstClick)
        StartTicks = 0;
}

// Up to sixty whole seconds in seconds and milliseconds, beyond that in minutes and tenths.
std::string FormatElapsed(std::int64_t ms)
{
    if (ms / 1000 > 60)
        return std::to_string(ms / 60000) + "." + std::to_string(ms % 60000 / 6000) + " Minutes";

    std::string millis = std::to_string(ms % 1000);
    millis.insert(0, 3 - millis.size(), '0');
    return std::to_string(ms / 1000) + "." + millis + " Seconds";
}

// --- The shuffle ---

// Each pass rotates the cells of tiles 1 to k by one place, k drawn from 2 to 15; the gap
// never moves. The generator is seeded afresh from the counter for every pass.
void ShuffleTiles()
{
    for (int pass = 0; pass < ShufflePasses; ++pass) {
        std::mt19937 generator(Outside.PerformanceCounter());
        const auto before = Positions;
        const int k = std::uniform_int_distribution<int>(2, TileCount)(generator);
        for (int tile = 1; tile < k; ++tile)
            Positions[tile] = before[tile + 1];
        Positions[k] = before[1];
    }
    std::swap(Positions[14], Positions[15]);
    if (!IsSolvable())
        FlipSolvability();

    for (int tile = 1; tile <= TileCount; ++tile)
        Outside.PlaceTile(tile);
    Playing = true;
}

} // namespace puzzle
