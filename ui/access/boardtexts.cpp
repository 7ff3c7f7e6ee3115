/*
 * Puts the board into words from the puzzle's global state, reading Positions anew on each call
 * and keeping nothing. Entry 0 is the gap and entry n is tile n, so CanMove compares two entries.
 * PressText foretells the move, so it must be called before the positions change.
 */
#include "ui/access/boardtexts.h"

#include "game/puzzle.h"
#include "ui/controls/boardplaces.h"

#include <cstdlib>

namespace {

puzzle::TPoint CellOf(int n)
{
    return puzzle::Positions.at(static_cast<std::size_t>(n));
}

} // namespace

namespace boardtexts {

bool CanMove(int n)
{
    const puzzle::TPoint gap = CellOf(0);
    const puzzle::TPoint cell = CellOf(n);
    // Gap at row 4, column 3: the tile at column 4 gives 1 + 0 = 1 and can move; a diagonal one
    // gives 2.
    return puzzle::Playing && std::abs(cell.X - gap.X) + std::abs(cell.Y - gap.Y) == 1;
}

QString TileDescription(int n)
{
    const QString place = boardplaces::CellText(CellOf(n));
    return CanMove(n) ? place + QStringLiteral(", can move") : place;
}

QString GapName()
{
    return QStringLiteral("Gap at ") + boardplaces::CellText(CellOf(0));
}

QString PressText(int n)
{
    if (!CanMove(n))
        return QStringLiteral("%1 cannot move").arg(n);
    // The tile takes the gap's cell, and the gap the tile's.
    return QStringLiteral("%1 moved to %2; gap at %3")
        .arg(n)
        .arg(boardplaces::CellText(CellOf(0)), boardplaces::CellText(CellOf(n)));
}

QString MixedText()
{
    return QStringLiteral("Tiles mixed; gap at ") + boardplaces::CellText(CellOf(0));
}

} // namespace boardtexts
