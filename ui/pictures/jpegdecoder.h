#pragma once

#include <QByteArrayView>
#include <QImage>

// Decodes a JPEG held in memory; a null image when the data is not a JPEG it can read.
QImage DecodeJpeg(QByteArrayView data);
