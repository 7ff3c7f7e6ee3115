#include "ui/controls/tpanel.h"

#include "ui/controls/ttextcell.h"

#include <QPainter>

namespace {

constexpr QColor Navy(0x00, 0x00, 0x80);
constexpr int DigitPixels = 45;

} // namespace

TPanel::TPanel(QWidget* parent)
    : QWidget(parent)
{
    QFont digits;
    digits.setPixelSize(DigitPixels);
    setFont(digits);
}

void TPanel::setText(const QString& text)
{
    FCaption = text;
    setAccessibleName(text);
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), Navy);
    // Raised edge: light along the top and left, dark along the bottom and right, the dark
    // lines taking the top-right and bottom-left corners.
    painter.fillRect(0, 0, w, 1, palette().color(QPalette::Light));
    painter.fillRect(0, 0, 1, h, palette().color(QPalette::Light));
    painter.fillRect(0, h - 1, w, 1, palette().color(QPalette::Dark));
    painter.fillRect(w - 1, 0, 1, h, palette().color(QPalette::Dark));
    painter.setPen(palette().color(QPalette::Base));
    // The number's cell is centred inside the edge.
    painter.drawText(TextOrigin(font(), rect().adjusted(1, 1, -1, -1), Qt::AlignCenter, FCaption), FCaption);
}
