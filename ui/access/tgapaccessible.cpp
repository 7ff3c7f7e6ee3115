/*
 * Answers for the gap by asking its board, and keeps no place of its own, so texts and rectangle
 * follow the puzzle's positions. The board creates this interface and deletes it in its
 * destructor, so FBoard outlives it.
 */
#include "ui/access/tgapaccessible.h"

#include "ui/access/boardtexts.h"
#include "ui/access/tboardaccessible.h"
#include "ui/controls/boardplaces.h"

TGapAccessible::TGapAccessible(TBoardAccessible* board)
    : FBoard(board)
{
}

bool TGapAccessible::isValid() const
{
    return FBoard->isValid();
}

QWindow* TGapAccessible::window() const
{
    return FBoard->window();
}

QAccessibleInterface* TGapAccessible::parent() const
{
    return FBoard;
}

QString TGapAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return boardtexts::GapName();
    case QAccessible::Description:
        return boardplaces::CellText(FBoard->GapCell());
    default:
        return {};
    }
}

// The name is derived from the gap's cell, so a text given from outside is ignored.
void TGapAccessible::setText(QAccessible::Text, const QString&)
{
}

QRect TGapAccessible::rect() const
{
    return FBoard->GapRect();
}

QAccessible::Role TGapAccessible::role() const
{
    return QAccessible::StaticText;
}

QAccessible::State TGapAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    return state;
}
