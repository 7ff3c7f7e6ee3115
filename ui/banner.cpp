/*
 * Decodes the picture into the label; on failure the label is emptied of any earlier picture.
 */
#include "banner.h"

#include "jpegdecoder.h"

#include <QLabel>
#include <QPixmap>

void ShowBanner(QLabel* image, QByteArrayView jpeg)
{
    const QImage banner = DecodeJpeg(jpeg);
    if (banner.isNull()) {
        image->clear();
        qWarning("Quindle: the banner picture cannot be decoded; the banner stays empty");
        return;
    }
    image->setPixmap(QPixmap::fromImage(banner));
}
