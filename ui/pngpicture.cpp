/*
 * Reads a PNG into a pixmap, a null one when reading fails.
 */
#include "pngpicture.h"

#include <QImageReader>

QPixmap PngPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
