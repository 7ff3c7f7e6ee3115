/*
 * Picks a picture's file by the display's scale and reads PNGs with the ratio that choice sets.
 */
#include "ui/pictures/pngpicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

QString PictureFile(const QString& path, int* ratio)
{
    *ratio = 1;
    if (qGuiApp->devicePixelRatio() <= 1)
        return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    QString twice = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
    if (!QFile::exists(twice))
        return path;
    *ratio = 2;
    return twice;
}

QPixmap PngPicture(const QString& path)
{
    int ratio = 1;
    QImageReader reader(PictureFile(path, &ratio), "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap picture = QPixmap::fromImage(reader.read());
    // With ratio 2 a file 64 pixels wide takes 32 logical pixels.
    picture.setDevicePixelRatio(ratio);
    return picture;
}
