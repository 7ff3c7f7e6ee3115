// The fifteen puzzle itself: the board, the game and its clock, the shuffle.
//
// Every rule of the game lives in puzzle.cpp. The state is the program's own, kept for
// the whole run; the window drives it through InitGame, ShuffleTiles and ClickTile and
// lends it the few operations declared in outside.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace puzzle {

// A cell of the grid: X is the column, Y the row, both counted 1 to 4 from the top left.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

inline constexpr int GridSize = 4;
inline constexpr int TileCount = 15;

// Positions[0] is the gap, Positions[n] the cell of tile n (1 to 15).
extern std::array<TPoint, TileCount + 1> Positions;

// Tile clicks count only while a game is open.
extern bool Playing;
// The next counted click starts the clock.
extern bool WaitingFirstClick;
// Milliseconds of the game's first counted click; holds the elapsed time while the win
// message is open, until a game begun then counts its own first click.
extern std::int64_t StartTicks;

// The board.
void ResetBoard();
bool SamePos(TPoint a, TPoint b);
// Slides the tile into the gap when it is the gap's neighbour across an edge.
void TrySlide(int tile);
bool IsSolved();
// Whether sliding can still bring the current layout back to sorted.
bool IsSolvable();

// The game and its clock.
void InitGame();
void ClickTile(int tile);
void CheckSolved();
// The time text of the win message; ms is never negative.
std::string FormatElapsed(std::int64_t ms);

// Mixes the tiles into a solvable layout other than the sorted one and opens a game.
void ShuffleTiles();

} // namespace puzzle
