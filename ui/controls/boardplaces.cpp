/*
 * Turns a cell, counted from 1, into pixels and words.
 */
#include "ui/controls/boardplaces.h"

namespace {

constexpr int PitchX = 66;
constexpr int PitchY = 61;
constexpr int Left = 4;
constexpr int Top = 3;

} // namespace

namespace boardplaces {

QPoint PlaceOf(puzzle::TPoint cell)
{
    // Column 3, row 2: x = 2 * 66 + 4 = 136, y = 61 + 3 = 64.
    return {(cell.X - 1) * PitchX + Left, (cell.Y - 1) * PitchY + Top};
}

QString CellText(puzzle::TPoint cell)
{
    return QStringLiteral("row %1, column %2").arg(cell.Y).arg(cell.X);
}

} // namespace boardplaces
