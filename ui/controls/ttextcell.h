#pragma once

#include <QPoint>
#include <Qt>

class QFont;
class QRect;
class QString;

// A line of text as the window's controls set it: its cell is the face's ascent plus descent
// for the screen, each rounded to whole pixels, with no leading and whatever the ink. Qt
// measures Tahoma by its typographic ascent instead, which stands every line a few pixels
// higher; other faces, should Tahoma be missing, keep Qt's measure.
struct TTextCell {
    int Ascent = 0;
    int Descent = 0;
    int Height() const { return Ascent + Descent; }
};

TTextCell TextCell(const QFont& font);

// Where the baseline of text begins when its cell stands in box: at the left or centred
// across, at the top or centred down (Qt::AlignHCenter, Qt::AlignVCenter), on whole pixels.
QPoint TextOrigin(const QFont& font, const QRect& box, Qt::Alignment alignment, const QString& text);
