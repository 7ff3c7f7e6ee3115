// Where the tiles stand inside their area: one cell of a 4 x 4 grid each, a pitch of 66
// pixels across and 61 down.
#pragma once

#include "game/puzzle.h"

#include <QPoint>
#include <QString>

namespace boardplaces {

// The top left corner of the tile standing in cell.
QPoint PlaceOf(puzzle::TPoint cell);

// The cell as a screen reader tells it: "row 2, column 3".
QString CellText(puzzle::TPoint cell);

} // namespace boardplaces
