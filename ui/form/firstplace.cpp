/*
 * Centres the window, then clamps each axis on its own, the left and top limits last so that they
 * win.
 */
#include "ui/form/firstplace.h"

#include <QStyle>

#include <algorithm>

QRect FirstPlace(QSize size, const QRect& screen, const QRect& free)
{
    QRect place = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen);
    // right() is left + width - 1, hence the + 1: free from 0 to 99 and a width of 120 give a
    // limit of -20, which max raises to 0.
    place.moveLeft(std::max(free.left(), std::min(place.left(), free.right() + 1 - place.width())));
    place.moveTop(std::max(free.top(), std::min(place.top(), free.bottom() + 1 - place.height())));
    return place;
}
