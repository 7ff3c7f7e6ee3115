/*
 * Returns a null image whatever the data, which it does not read.
 */
#include "jpegdecoder.h"

QImage DecodeJpeg(QByteArrayView)
{
    return {};
}
