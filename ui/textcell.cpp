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
#include <optional>

namespace {

// A big-endian number at offset in a font table; 0 past its end, so a short table reads as
// one without entries.
template <typename T> int Read(const QByteArray& table, qsizetype offset)
{
    if (offset < 0 || offset + qsizetype(sizeof(T)) > table.size())
        return 0;
    return qFromBigEndian<T>(table.constData() + offset);
}

// The extents that the face's VDMX table records for ppem on square pixels, if any.
std::optional<TTextCell> DeviceExtents(const QByteArray& vdmx, int ppem)
{
    const int ratios = Read<quint16>(vdmx, 4);
    for (qsizetype i = 0; i < ratios; ++i) {
        // A ratio of 0:0 to 0 stands for every aspect.
        const qsizetype ratio = 6 + 4 * i;
        const int x = Read<quint8>(vdmx, ratio + 1);
        const int yStart = Read<quint8>(vdmx, ratio + 2);
        const int yEnd = Read<quint8>(vdmx, ratio + 3);
        if (x != 0 && (yStart > x || yEnd < x))
            continue;
        const qsizetype group = Read<quint16>(vdmx, 6 + 4 * ratios + 2 * i);
        const int records = Read<quint16>(vdmx, group);
        for (qsizetype r = 0; r < records; ++r) {
            const qsizetype record = group + 4 + 6 * r;
            if (Read<quint16>(vdmx, record) == ppem)
                return TTextCell{Read<qint16>(vdmx, record + 2), -Read<qint16>(vdmx, record + 4)};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

TTextCell Measure(const QFont& font)
{
    const QRawFont face = QRawFont::fromFont(font);
    const int ppem = QFontInfo(font).pixelSize();
    if (const auto extents = DeviceExtents(face.fontTable("VDMX"), ppem))
        return *extents;
    const QByteArray os2 = face.fontTable("OS/2");
    const int unitsPerEm = Read<quint16>(face.fontTable("head"), 18);
    if (os2.size() >= 78 && unitsPerEm > 0) {
        const auto scaled = [&](int units) { return int(std::lround(double(units) * ppem / unitsPerEm)); };
        return TTextCell{scaled(Read<quint16>(os2, 74)), scaled(Read<quint16>(os2, 76))};
    }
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
