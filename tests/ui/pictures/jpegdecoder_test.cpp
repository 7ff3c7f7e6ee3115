// The banner decoder: the real banner, JPEG flavours libjpeg writes, and damaged or hostile
// data, which must give a null image without a word on stderr.
#include "ui/pictures/jpegdecoder.h"

#include "tests/support/case_name.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <jpeglib.h>

namespace {

// Gives empty bytes when the resource cannot be opened. BannerFromTheResources asserts against
// that before decoding, so a missing banner is reported as missing and not as a decoding error.
QByteArray banner()
{
    QFile file(QStringLiteral(":/pictures/banner.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The defaults describe a baseline RGB file with full-resolution colour and no restart markers, so
// a case names just the fields in which it differs.
struct Encoding {
    J_COLOR_SPACE colourSpace = JCS_RGB;
    bool progressive = false;
    bool arithmetic = false;
    bool subsampled = false;
    unsigned restartRows = 0;
    bool scanPerCoefficient = false; // progressive, in 190 scans
};

// A JPEG of one flat colour, written by libjpeg itself.
QByteArray encode(int width, int height, QRgb colour, const Encoding& encoding = {})
{
    jpeg_compress_struct info{};
    // The standard error handler prints and ends the process on a fatal error. The encoder is
    // therefore fed nothing but sizes and settings that libjpeg accepts.
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself. The pointer and size are final only
    // after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.in_color_space = encoding.colourSpace;
    const int grey = qGray(colour);
    std::vector<JSAMPLE> pixel;
    switch (encoding.colourSpace) {
    case JCS_GRAYSCALE:
        pixel = {JSAMPLE(grey)};
        break;
    case JCS_CMYK:
        // CMYK counts ink, so each channel is inverted and black stays 0: the colour 10, 20, 30
        // becomes 245, 235, 225, 0.
        pixel = {JSAMPLE(255 - qRed(colour)), JSAMPLE(255 - qGreen(colour)), JSAMPLE(255 - qBlue(colour)), 0};
        break;
    default:
        pixel = {JSAMPLE(qRed(colour)), JSAMPLE(qGreen(colour)), JSAMPLE(qBlue(colour))};
        break;
    }
    info.input_components = static_cast<int>(pixel.size());
    // jpeg_set_defaults picks the file's colour space from in_color_space, so that is set before
    // it. It also overwrites the other parameters, so quality, progression, scans, arithmetic
    // coding and sampling factors have to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (encoding.progressive)
        jpeg_simple_progression(&info);
    std::vector<jpeg_scan_info> scans;
    if (encoding.scanPerCoefficient) {
        // One scan carries the first coefficient of all three components. The loops then add one
        // scan for each of the other 63 coefficients of each component: 1 + 3 * 63 = 190.
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int component = 0; component < 3; ++component) {
            for (int k = 1; k < DCTSIZE2; ++k)
                scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
        }
        // libjpeg keeps this pointer and does not copy the list, so the vector must not grow from
        // here on and must live until compression is finished.
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    info.arith_code = encoding.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = static_cast<int>(encoding.restartRows);
    // For colour pictures libjpeg halves the colour resolution both ways by default. Setting the
    // factors to 1 turns that off, so the subsampled case is the one that leaves them alone.
    if (!encoding.subsampled) {
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the buffer goes. jpeg_destroy_compress does not release the
    // memory of jpeg_mem_dest, hence the separate free.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

// The offset of the frame header's height, two bytes, then the width, two bytes; -1 when the
// markers before it do not lead there.
qsizetype frameSizeOffset(const QByteArray& jpeg)
{
    // Starts after the two-byte start marker and hops from segment to segment. The big-endian
    // length counts its own two bytes but not the marker, so a segment of length 16 at offset 2
    // leads to 2 + 2 + 16 = 20.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        // These are the baseline, extended and progressive frame headers. The height follows two
        // marker bytes, two length bytes and one precision byte, hence the 5.
        if (marker >= 0xC0 && marker <= 0xC2)
            return at + 5;
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return -1;
}

// Patches a copy, so the caller's bytes stay as they were. Both numbers are big-endian with the
// height first: 60000 is written as EA 60.
QByteArray withFrameSize(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype at = frameSizeOffset(jpeg);
    if (at < 0) {
        // Empty bytes would be refused anyway, and a case built on them would prove nothing.
        ADD_FAILURE() << "no frame header to patch";
        return {};
    }
    jpeg[at] = char(height >> 8);
    jpeg[at + 1] = char(height & 0xFF);
    jpeg[at + 2] = char(width >> 8);
    jpeg[at + 3] = char(width & 0xFF);
    return jpeg;
}

// The size is that of the whole result, prefix included: 8192 with a prefix of 600 adds 7592
// random bytes. The generator's output for a seed is fixed by the C++ standard, so a failing case
// fails again with the same bytes.
QByteArray randomBytes(qsizetype size, unsigned seed, const QByteArray& prefix = {})
{
    std::mt19937 generator(seed);
    QByteArray bytes = prefix;
    while (bytes.size() < size)
        bytes.append(char(generator() & 0xFF));
    return bytes;
}

// Decodes with stderr captured, so that any word libjpeg prints fails the test.
QImage decodeQuietly(const QByteArray& data)
{
    testing::internal::CaptureStderr();
    QImage image = DecodeJpeg(data);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    return image;
}

// Compares channel by channel because JPEG is lossy. The checks do not stop the test, so one run
// reports each channel and place that is off.
void expectColour(const QImage& image, QPoint at, QRgb want, int tolerance)
{
    const QRgb got = image.pixel(at);
    EXPECT_NEAR(qRed(got), qRed(want), tolerance) << "at " << at.x() << "," << at.y();
    EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << "at " << at.x() << "," << at.y();
    EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << "at " << at.x() << "," << at.y();
}

TEST(DecodeJpeg, BannerFromTheResources)
{
    const QByteArray bytes = banner();
    ASSERT_FALSE(bytes.isEmpty()) << "the banner is not compiled into the program";
    const QImage image = decodeQuietly(bytes);
    ASSERT_EQ(image.size(), QSize(313, 132));
    const struct {
        QPoint at;
        QRgb colour;
    } places[] = {
        {{2, 2}, qRgb(27, 125, 214)}, // sky, top left
        {{2, 128}, qRgb(10, 38, 101)}, // sky, bottom left: darker
        {{5, 31}, qRgb(96, 207, 250)}, // water in the inlet pipe
        {{145, 116}, qRgb(56, 163, 33)}, // the download button
    };
    for (const auto& place : places)
        expectColour(image, place.at, place.colour, 16);
}

struct GoodCase {
    const char* Name;
    QSize Size;
    QRgb Colour;
    Encoding Flavour;
};

// 17 x 9 is no multiple of the 16 x 16 blocks that subsampling works in, so the last column comes
// from a padded second block. 16 x 64 has eight rows of blocks, which puts seven restart markers
// between them. 2048 is the largest side accepted; the bad cases try 2049.
const GoodCase goodCases[] = {
    {"Baseline", {16, 8}, qRgb(200, 40, 30), {}},
    {"Subsampled", {17, 9}, qRgb(30, 200, 40), {.subsampled = true}},
    {"Grey", {16, 8}, qRgb(128, 128, 128), {.colourSpace = JCS_GRAYSCALE}},
    {"Progressive", {24, 16}, qRgb(20, 60, 220), {.progressive = true}},
    {"ProgressiveGrey", {8, 8}, qRgb(90, 90, 90), {.colourSpace = JCS_GRAYSCALE, .progressive = true}},
    {"Arithmetic", {16, 16}, qRgb(240, 200, 10), {.arithmetic = true}},
    {"RestartMarkers", {16, 64}, qRgb(10, 10, 10), {.restartRows = 1}},
    {"WidestAllowed", {2048, 1}, qRgb(255, 255, 255), {}},
    {"TallestAllowed", {1, 2048}, qRgb(255, 255, 255), {}},
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const GoodCase& c, std::ostream* out)
{
    *out << c.Name;
}

class DecodesGood : public testing::TestWithParam<GoodCase> {};

TEST_P(DecodesGood, SizeAndColour)
{
    const GoodCase& c = GetParam();
    const QImage image = decodeQuietly(encode(c.Size.width(), c.Size.height(), c.Colour, c.Flavour));
    ASSERT_EQ(image.size(), c.Size);
    expectColour(image, {0, 0}, c.Colour, 4);
    // The far corner is where a wrong row length or leftover block padding would show.
    expectColour(image, {c.Size.width() - 1, c.Size.height() - 1}, c.Colour, 4);
}

INSTANTIATE_TEST_SUITE_P(DecodeJpeg, DecodesGood, testing::ValuesIn(goodCases), CaseName<GoodCase>);

struct BadCase {
    const char* Name;
    // A function and not the bytes themselves, so that the data is built inside the running test
    // and a failure raised by withFrameSize is counted against the case that caused it.
    std::function<QByteArray()> Bytes;
};

QByteArray bannerCut(qsizetype length)
{
    return banner().left(length);
}

// TooWide, TooHigh, TooManyScans and Cmyk are complete files from encode, so their refusal has to
// come from a limit and not from damage. HeaderClaimsHuge would need 14.4 GB at four bytes a
// pixel.
const BadCase badCases[] = {
    {"Empty", [] { return QByteArray(); }},
    {"FewGarbageBytes", [] { return QByteArray("GIF89a"); }},
    {"StartMarkerOnly", [] { return QByteArray("\xFF\xD8", 2); }},
    {"BannerCutInStartMarker", [] { return bannerCut(1); }},
    {"BannerCutInHeader", [] { return bannerCut(20); }},
    {"BannerCutInTables", [] { return bannerCut(200); }},
    {"BannerCutInData", [] { return bannerCut(1000); }},
    {"BannerCutInHalf", [] { return bannerCut(banner().size() / 2); }},
    {"BannerWithoutEndMarker", [] { return bannerCut(banner().size() - 2); }},
    {"ProgressiveCutInHalf",
        [] {
            const QByteArray whole = encode(64, 64, qRgb(1, 2, 3), {.progressive = true});
            return whole.left(whole.size() / 2);
        }},
    {"HeaderClaimsHuge", [] { return withFrameSize(banner(), 60000, 60000); }},
    {"HeaderClaimsZeroWidth", [] { return withFrameSize(banner(), 0, 132); }},
    {"TooWide", [] { return encode(2049, 1, qRgb(0, 0, 0)); }},
    {"TooHigh", [] { return encode(1, 2049, qRgb(0, 0, 0)); }},
    {"TooManyScans", [] { return encode(8, 8, qRgb(9, 9, 9), {.scanPerCoefficient = true}); }},
    {"Cmyk", [] { return encode(8, 8, qRgb(10, 20, 30), {.colourSpace = JCS_CMYK}); }},
    {"RandomBytes", [] { return randomBytes(4096, 1); }},
    {"RandomAfterStartMarker", [] { return randomBytes(4096, 2, QByteArray("\xFF\xD8\xFF", 3)); }},
    {"RandomAfterBannerHeader", [] { return randomBytes(8192, 3, bannerCut(600)); }},
};

void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RefusesBad : public testing::TestWithParam<BadCase> {};

TEST_P(RefusesBad, NullImageQuietly)
{
    // Built before decodeQuietly starts capturing, so that anything the encoder might print is not
    // held against the decoder.
    const QByteArray bytes = GetParam().Bytes();
    EXPECT_TRUE(decodeQuietly(bytes).isNull());
}

INSTANTIATE_TEST_SUITE_P(DecodeJpeg, RefusesBad, testing::ValuesIn(badCases), CaseName<BadCase>);

} // namespace
