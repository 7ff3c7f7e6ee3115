/*
 * Presents the tiles' area as a list of cells in reading order instead of the order of its child
 * widgets. Cells rebuilds that list from the child panels and puzzle::Positions at each query, so
 * a move leaves no stale order behind. Counting, fetching and finding a child share it, so their
 * indices agree while the positions stand still. TileMoved announces a move, and the queries that
 * follow read Positions, which must already hold the new places.
 */
#include "ui/access/tboardaccessible.h"

#include "ui/access/serveaccessible.h"
#include "ui/access/tgapaccessible.h"
#include "ui/controls/boardplaces.h"
#include "ui/controls/tjvpanel.h"
#include "ui/controls/tpanel.h"

#include <QWidget>

#include <algorithm>

namespace {

QList<TPanel*> Tiles(const QWidget* area)
{
    return area->findChildren<TPanel*>(QString(), Qt::FindDirectChildrenOnly);
}

bool Before(puzzle::TPoint a, puzzle::TPoint b)
{
    // Rows decide first: column 4 of row 1 comes before column 1 of row 2.
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

} // namespace

TBoardAccessible::TBoardAccessible(QWidget* area)
    : QAccessibleWidget(area)
    , FGap(new TGapAccessible(this))
{
    // The gap has no object of its own, so it is registered by hand and goes with the board.
    QAccessible::registerAccessibleInterface(FGap);
}

TBoardAccessible::~TBoardAccessible()
{
    // Frees the gap's interface too, so FGap needs no delete of its own.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(FGap));
}

int TBoardAccessible::childCount() const
{
    const QList<QAccessibleInterface*> cells = Cells();
    return cells.isEmpty() ? QAccessibleWidget::childCount() : static_cast<int>(cells.size());
}

QAccessibleInterface* TBoardAccessible::child(int index) const
{
    const QList<QAccessibleInterface*> cells = Cells();
    // value() answers null for an index out of range.
    return cells.isEmpty() ? QAccessibleWidget::child(index) : cells.value(index);
}

int TBoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QList<QAccessibleInterface*> cells = Cells();
    return cells.isEmpty() ? QAccessibleWidget::indexOfChild(child) : static_cast<int>(cells.indexOf(child));
}

puzzle::TPoint TBoardAccessible::GapCell() const
{
    return puzzle::Positions[0];
}

QRect TBoardAccessible::GapRect() const
{
    const QList<TPanel*> tiles = Tiles(widget());
    // The gap takes the first tile's size, which relies on all tiles being equally large; without
    // tiles the rectangle is empty.
    const QSize size = tiles.isEmpty() ? QSize() : tiles.constFirst()->size();
    return {widget()->mapToGlobal(boardplaces::PlaceOf(GapCell())), size};
}

// Sent whether a screen reader listens or not: with none, Qt's bridge drops the events.
void TBoardAccessible::TileMoved(QWidget* tile)
{
    SendAccessible(QAccessible::queryAccessibleInterface(tile), QAccessible::LocationChanged);
    auto* board
        = dynamic_cast<TBoardAccessible*>(QAccessible::queryAccessibleInterface(tile->parentWidget()));
    // With no board interface there is no gap to report, but the tile's own move has been sent.
    if (board == nullptr)
        return;
    // The gap's name and description both hold its cell, so both change along with its place.
    SendAccessible(board->FGap, QAccessible::NameChanged);
    SendAccessible(board->FGap, QAccessible::DescriptionChanged);
    SendAccessible(board->FGap, QAccessible::LocationChanged);
}

QAccessibleInterface* TBoardAccessible::Factory(const QString&, QObject* object)
{
    auto* area = qobject_cast<TJvPanel*>(object);
    // Null leaves the object to the other factories.
    return area != nullptr ? new TBoardAccessible(area) : nullptr;
}

QList<QAccessibleInterface*> TBoardAccessible::Cells() const
{
    const QList<TPanel*> tiles = Tiles(widget());
    if (tiles.isEmpty())
        return {};
    QList<std::pair<puzzle::TPoint, QAccessibleInterface*>> cells;
    // A tile's Tag is its index in Positions and must not be 0, or it would share the gap's cell.
    for (TPanel* tile : tiles)
        cells.append({puzzle::Positions.at(static_cast<std::size_t>(tile->Tag())),
            QAccessible::queryAccessibleInterface(tile)});
    // Added before sorting, so the gap falls among its neighbours: at row 4, column 3 of a full
    // board it gets index 3 * 4 + 2 = 14.
    cells.append({GapCell(), FGap});
    std::sort(
        cells.begin(), cells.end(), [](const auto& a, const auto& b) { return Before(a.first, b.first); });
    QList<QAccessibleInterface*> interfaces;
    for (const auto& cell : cells)
        interfaces.append(cell.second);
    return interfaces;
}
