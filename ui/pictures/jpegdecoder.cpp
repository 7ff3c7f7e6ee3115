#include "ui/pictures/jpegdecoder.h"

#include <csetjmp>

#include <jpeglib.h>

namespace {

// Far beyond any picture the window shows, and it bounds the memory a hostile header can ask for:
// 12 MB of pixels, and twice that again for a progressive file's coefficients.
constexpr JDIMENSION MaxSide = 2048;

// A progressive file needs about ten scans; a stream of thousands of tiny scans only burns time.
constexpr int MaxScans = 100;

// One decompression with libjpeg's reports turned into a quiet failure: libjpeg's own error
// handler prints and ends the process. Errors and warnings (corrupt or truncated data, which
// libjpeg would otherwise paint grey) jump back to the step that was running. A step holds
// nothing but libjpeg calls and plain pointers, so the jump skips no destructor.
class TDecompressor {
public:
    TDecompressor()
    {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = &fail;
        errors.emit_message = &message;
        errors.output_message = &silence;
        progress.progress_monitor = &watchScans;
        info.client_data = this;
    }
    ~TDecompressor() { jpeg_destroy_decompress(&info); }
    TDecompressor(const TDecompressor&) = delete;
    TDecompressor& operator=(const TDecompressor&) = delete;

    // Runs one step of libjpeg calls; false when libjpeg reported an error or a warning in it.
    template <typename Step> bool run(Step step)
    {
        if (setjmp(failed) != 0)
            return false;
        step();
        return true;
    }

    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};

private:
    [[noreturn]] static void fail(j_common_ptr common)
    {
        std::longjmp(static_cast<TDecompressor*>(common->client_data)->failed, 1);
    }
    // Level -1 is a warning about damaged data; higher levels are trace messages.
    static void message(j_common_ptr common, int level)
    {
        if (level < 0)
            fail(common);
    }
    static void silence(j_common_ptr) {}
    static void watchScans(j_common_ptr common)
    {
        if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > MaxScans)
            fail(common);
    }

    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
};

} // namespace

QImage DecodeJpeg(QByteArrayView data)
{
    if (data.isEmpty())
        return {};
    TDecompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    const bool readHeader = decompressor.run([&] {
        jpeg_create_decompress(&info);
        info.progress = &decompressor.progress;
        jpeg_mem_src(&info,
            reinterpret_cast<const unsigned char*>(data.data()),
            static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
    });
    // libjpeg turns grey and colour files into RGB, written straight in the layout of Qt's
    // 32-bit RGB, the one the painter draws from; CMYK it cannot, so those are refused.
    if (!readHeader || info.image_width > MaxSide || info.image_height > MaxSide
        || info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        return {};
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    if (!decompressor.run([&] { jpeg_calc_output_dimensions(&info); }) || info.output_components != 4)
        return {};

    QImage image(
        static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const bool decoded = decompressor.run([&] {
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    });
    return decoded ? image : QImage();
}
