#pragma once

#include "game/puzzle.h"

#include <QAccessibleWidget>

class TGapAccessible;

// What a screen reader sees of the tiles' area: the fifteen tiles and the gap, in the order
// of the board's cells, row by row, as the puzzle's positions hold them (a tile is known by
// its Tag). The area is named before its tiles come, and reads as Qt's own widget until then.
class TBoardAccessible : public QAccessibleWidget {
public:
    explicit TBoardAccessible(QWidget* area);
    ~TBoardAccessible() override;
    TBoardAccessible(const TBoardAccessible&) = delete;
    TBoardAccessible& operator=(const TBoardAccessible&) = delete;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // The gap's cell, and its place on the screen.
    puzzle::TPoint GapCell() const;
    QRect GapRect() const;

    // Tells screen readers that tile has moved, and so has the gap.
    static void TileMoved(QWidget* tile);

    // Serves the tiles' container.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

private:
    // The tiles and the gap, cell by cell; none where there are no tiles.
    QList<QAccessibleInterface*> Cells() const;

    TGapAccessible* FGap;
};
