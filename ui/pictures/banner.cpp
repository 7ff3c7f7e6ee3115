#include "ui/pictures/banner.h"

#include "ui/pictures/jpegdecoder.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

#include <utility>

namespace {

// The label copies its picture without smoothing, so between whole display scales the
// picture is resampled once, smoothly, to the display's own pixels.
QImage AtDisplayScale(QImage picture)
{
    const qreal scale = qGuiApp->devicePixelRatio();
    if (qFuzzyCompare(picture.devicePixelRatio(), scale))
        return picture;
    QImage fitted = picture.scaled(
        (picture.deviceIndependentSize() * scale).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(scale);
    return fitted;
}

} // namespace

void ShowBanner(QLabel* image, QByteArrayView jpeg, int ratio)
{
    QImage banner = DecodeJpeg(jpeg);
    if (banner.isNull()) {
        image->clear();
        qWarning("the banner picture cannot be decoded; the banner stays empty");
        return;
    }
    banner.setDevicePixelRatio(ratio);
    image->setPixmap(QPixmap::fromImage(AtDisplayScale(std::move(banner))));
}
