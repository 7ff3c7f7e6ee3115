// What screen readers are told of the board: where things stand, and what a press or a mix did.
#pragma once

#include <QString>

namespace boardtexts {

// Whether a press on tile n slides it: a game is open and the tile stands beside the gap.
bool CanMove(int n);

// Tile n's place, and whether it can move: "row 3, column 4, can move".
QString TileDescription(int n);

// The gap with its place: "Gap at row 4, column 3".
QString GapName();

// What a press on tile n is about to do: "10 moved to row 4, column 4; gap at row 4,
// column 3", or "12 cannot move".
QString PressText(int n);

// Said once the tiles are mixed: "Tiles mixed; gap at row 4, column 4".
QString MixedText();

} // namespace boardtexts
