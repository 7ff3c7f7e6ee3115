// The banner's JPEG decoder on arbitrary bytes: it must never crash, hang or touch memory it
// does not own, and whatever it accepts must be a whole picture.
#include "ui/pictures/jpegdecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const QImage image = DecodeJpeg(bytes);
    if (image.isNull())
        return 0;
    if (image.width() <= 0 || image.height() <= 0)
        std::abort();
    // A second decode must give the same picture. Comparing them reads every pixel, so a
    // short buffer shows up under AddressSanitizer, and a pixel left unwritten may differ.
    if (DecodeJpeg(bytes) != image)
        std::abort();
    return 0;
}
