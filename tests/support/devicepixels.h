// Where logical pixels land on a display scaled by a factor that need not be whole.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <cmath>

// The device pixels whose middles lie inside the logical rectangle, those its painting fills;
// one whose middle falls on an edge, filled by one side or the other, is left out.
inline QRect devicePixels(const QRect& logical, qreal scale)
{
    const auto first = [scale](int at) { return static_cast<int>(std::floor(at * scale - 0.5)) + 1; };
    const auto last = [scale](int end) { return static_cast<int>(std::ceil(end * scale - 0.5)) - 1; };
    return QRect(QPoint(first(logical.left()), first(logical.top())),
        QPoint(last(logical.right() + 1), last(logical.bottom() + 1)));
}

// Whether no channel of the two colours differs by more than tolerance.
inline bool isNear(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline bool isWholeScale(qreal scale)
{
    return scale == std::round(scale);
}

// One of the program's pictures as the display at scale shows it: drawn for scale 2 above 1.
inline QImage pictureForScale(const QString& name, qreal scale)
{
    QImage picture(QStringLiteral(":/pictures/%1%2.png").arg(name, scale > 1 ? "@2x" : ""));
    picture.setDevicePixelRatio(scale > 1 ? 2 : 1);
    return picture.convertToFormat(QImage::Format_ARGB32);
}
