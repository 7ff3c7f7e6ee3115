#include "ui/controls/tlabel.h"

#include "ui/controls/ttextcell.h"

#include <QPainter>

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = palette().color(foregroundRole());
    const QPoint origin = TextOrigin(font(), contentsRect(), Qt::AlignLeft | Qt::AlignTop, text());
    QFont face = font();
    face.setUnderline(false);
    painter.setFont(face);
    painter.setPen(colour);
    painter.drawText(origin, text());
    // The underline runs along the first row below the baseline; Qt's leaves a row between,
    // which for the link is the row the banner covers.
    if (font().underline())
        painter.fillRect(origin.x(), origin.y(), fontMetrics().horizontalAdvance(text()), 1, colour);
}
