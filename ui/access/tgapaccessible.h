#pragma once

#include "ui/access/tleafaccessible.h"

class TBoardAccessible;

// The gap as a screen reader finds it among the tiles: its name tells its row and column, as
// its description does for a program that reads the place alone.
class TGapAccessible : public TLeafAccessible {
public:
    explicit TGapAccessible(TBoardAccessible* board);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    TBoardAccessible* FBoard;
};
