#include "textcell.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <QtEndian>

#include <cmath>

namespace {

// A big-endian number at offset in a font table.
int Read16(const QByteArray& table, qsizetype offset)
{
    return qFromBigEndian<quint16>(table.constData() + offset);
}

TTextCell Measure(const QFont& font)
{
    const QRawFont face = QRawFont::fromFont(font);
    const int ppem = QFontInfo(font).pixelSize();
    // The ascent and descent for the screen (usWinAscent, usWinDescent), in units of the em.
    const QByteArray os2 = face.fontTable("OS/2");
    const QByteArray head = face.fontTable("head");
    const int unitsPerEm = head.size() >= 20 ? Read16(head, 18) : 0;
    if (os2.size() >= 78 && unitsPerEm > 0) {
        const auto pixels = [&](int units) { return int(std::lround(double(units) * ppem / unitsPerEm)); };
        return TTextCell{pixels(Read16(os2, 74)), pixels(Read16(os2, 76))};
    }
    // A face without those figures: Qt's own.
    const QFontMetrics metrics(font);
    return TTextCell{metrics.ascent(), metrics.descent()};
}

} // namespace

TTextCell TextCell(const QFont& font)
{
    // A handful of fonts, each asked for at every paint.
    static QHash<QString, TTextCell> measured;
    const QString key = font.key();
    auto found = measured.constFind(key);
    if (found == measured.constEnd())
        found = measured.insert(key, Measure(font));
    return *found;
}

QPoint TextOrigin(const QFont& font, const QRect& box, Qt::Alignment alignment, const QString& text)
{
    const TTextCell cell = TextCell(font);
    // Integer division truncates toward zero, so a cell taller than its box still rounds
    // toward the top.
    const int top
        = alignment.testFlag(Qt::AlignVCenter) ? box.top() + (box.height() - cell.height()) / 2 : box.top();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    const int left
        = alignment.testFlag(Qt::AlignHCenter) ? box.left() + (box.width() - width) / 2 : box.left();
    return {left, top + cell.Ascent};
}
