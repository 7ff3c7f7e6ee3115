#include "ui/controls/ttextcell.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QString>

#include <cmath>

namespace {

TTextCell MeasureCell(const QFont& font)
{
    const QFontInfo face(font);
    if (face.family() == QLatin1String("Tahoma")) {
        // Its ascent and descent for the screen, in both faces, in units of its 2048-unit em.
        const auto pixels = [&](int units) { return int(std::lround(units * face.pixelSize() / 2048.0)); };
        return TTextCell{pixels(2049), pixels(423)};
    }
    const QFontMetrics metrics(font);
    return TTextCell{metrics.ascent(), metrics.descent()};
}

} // namespace

TTextCell TextCell(const QFont& font)
{
    // Asked on every paint of every text; the face behind a font is found once.
    static QHash<QString, TTextCell> cells;
    const QString key = font.key() + QLatin1Char('/') + QString::number(font.hintingPreference());
    const auto known = cells.constFind(key);
    if (known != cells.constEnd())
        return *known;
    return *cells.insert(key, MeasureCell(font));
}

QPoint TextOrigin(const QFont& font, const QRect& box, Qt::Alignment alignment, const QString& text)
{
    const TTextCell cell = TextCell(font);
    // Integer division truncates toward zero, as the platform's centring does: a cell one
    // pixel taller than its box starts at the box's top.
    const int top
        = alignment.testFlag(Qt::AlignVCenter) ? box.top() + (box.height() - cell.Height()) / 2 : box.top();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    const int left
        = alignment.testFlag(Qt::AlignHCenter) ? box.left() + (box.width() - width) / 2 : box.left();
    return {left, top + cell.Ascent};
}
