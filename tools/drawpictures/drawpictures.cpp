// Draws Quindle's pictures: the banner, the title-bar sections and buttons, and the icon at
// every size the desktop asks for. Usage: drawpictures <resources folder>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// The program's typeface; the wine copy is metric-compatible with the original.
const char* const kFontFolder = "/usr/share/wine/fonts/";

// Holds a fallback name until loadFonts replaces it with the family the font files themselves
// report; font() reads it for every text drawn.
QString g_family = QStringLiteral("Tahoma");

// Needs a live QGuiApplication, because the font database belongs to it, and must run before any
// drawing. Loading the bold file too gives font() a real bold face to pick. If either file fails
// to load, the process ends with status 1.
void loadFonts()
{
    for (const char* name : {"tahoma.ttf", "tahomabd.ttf"}) {
        const int id
            = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFolder) + QLatin1String(name));
        if (id < 0) {
            std::fprintf(stderr, "drawpictures: cannot load %s%s (install fonts-wine)\n", kFontFolder, name);
            std::exit(1);
        }
        // An empty family list keeps the previous name, so g_family never becomes empty here.
        g_family = QFontDatabase::applicationFontFamilies(id).value(0, g_family);
    }
}

// The size is in logical pixels, not points, so text keeps its place in the fixed layouts whatever
// the screen's resolution; the painter enlarges it by the image's device pixel ratio.
QFont font(int pixelSize, bool bold)
{
    QFont f(g_family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The largest size up to pixelSize at which text fits in width.
QFont fittedFont(const QString& text, qreal width, int pixelSize, bool bold)
{
    QFont f = font(pixelSize, bold);
    // Shrinks one pixel at a time and stops at 8, so a very long text can still come back wider
    // than width. A starting size of 8 or less is returned unchanged.
    while (QFontMetricsF(f).horizontalAdvance(text) > width && f.pixelSize() > 8)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

// A picture of width x height logical pixels, drawn at scale device pixels to each.
QImage transparentImage(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything translucent is
    // painted on it.
    image.fill(Qt::transparent);
    // From here a painter works in logical units: a 19 x 19 picture at scale 2 has 38 x 38 pixels,
    // yet drawing code still uses coordinates 0 to 19.
    image.setDevicePixelRatio(scale);
    return image;
}

// A failure ends the whole program with status 1, so callers need no error handling.
void save(const QImage& image, const QString& path)
{
    // The section call drops the last part of the path, so "a/pictures/x.png" gives the folder
    // "a/pictures". mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(path.section(QLatin1Char('/'), 0, -2))
        || !image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Baseline JPEG with full-resolution colour, so the banner's small coloured text stays sharp.
void saveJpeg(const QImage& image, const QString& path)
{
    // Three bytes per pixel in the order red, green, blue, matching input_components and JCS_RGB
    // below. This copy must live until the last row is written, since the encoder is given
    // pointers into it.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::FILE* file
        = QDir().mkpath(path.section(QLatin1Char('/'), 0, -2)) ? std::fopen(qPrintable(path), "wb") : nullptr;
    if (file == nullptr) {
        std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors. The standard handler prints a message and exits the process on a fatal error, so the
    // calls below return only on success.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Picks its defaults from in_color_space, so that has to be set first; the settings that
    // follow must come after it or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Makes the encoder compute Huffman tables for this picture, which shrinks the file without
    // changing a pixel.
    info.optimize_coding = TRUE;
    // The defaults store colour at half resolution in both directions. With every factor at 1,
    // each pixel keeps its own colour sample.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, and that is what ends the loop.
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        auto* row = const_cast<JSAMPLE*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out the buffered data, so it has to precede both the destroy call and fclose. libjpeg
    // does not close the file it was given.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// Text with a soft dark shadow one pixel below and right.
void drawShadowedText(QPainter& p, const QRectF& box, int flags, const QString& text, const QColor& colour)
{
    // The shadow goes first so that the text covers it. The painter is left with colour as its
    // pen.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(box.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// ---- banner: an advertisement for the maker's pipe puzzle -------------------------------

enum Side : unsigned { North = 1, East = 2, South = 4, West = 8 };

// sides is a mask of Side bits and must have at least two set, because drawPipeTile joins the
// first two it finds. full only chooses the water colours; nothing computes it from the
// neighbouring tiles.
struct PipeTile {
    unsigned sides;
    bool full;
};

QPointF sideMidpoint(const QRectF& tile, Side side)
{
    switch (side) {
    case North:
        return {tile.center().x(), tile.top()};
    case East:
        return {tile.right(), tile.center().y()};
    case South:
        return {tile.center().x(), tile.bottom()};
    case West:
        return {tile.left(), tile.center().y()};
    }
    // Reached only when the value is not exactly one of the four sides, such as a combination of
    // them.
    return tile.center();
}

// A pipe drawn in three strokes: dark wall, body, and a thin highlight.
void strokePipe(QPainter& p, const QPainterPath& path, bool full)
{
    const std::array<QColor, 3> colours = full
        ? std::array<QColor, 3>{QColor(0x08, 0x3c, 0x66), QColor(0x2f, 0xc4, 0xff), QColor(0xc8, 0xf3, 0xff)}
        : std::array<QColor, 3>{QColor(0x2a, 0x2f, 0x3c), QColor(0x8c, 0x96, 0xa8), QColor(0xd6, 0xdc, 0xe6)};
    // Each stroke is narrower than the one beneath it, so 1.5 of the wall shows on either side of
    // the body. The round caps reach 5 beyond the path's ends, enough to bridge the 3-pixel gap
    // between neighbouring tiles.
    const std::array<qreal, 3> widths{10.0, 7.0, 2.0};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        QPen pen(colours.at(i), widths.at(i), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // The highlight is shifted up and left, so the light seems to come from the top left.
        p.drawPath(i == 2 ? path.translated(-1.2, -1.2) : path);
    }
}

void drawPipeTile(QPainter& p, const QRectF& tile, const PipeTile& pipe)
{
    QLinearGradient face(tile.topLeft(), tile.bottomRight());
    face.setColorAt(0, QColor(0x2b, 0x3d, 0x72));
    face.setColorAt(1, QColor(0x10, 0x1a, 0x3c));
    p.setPen(QPen(QColor(0x6f, 0x8e, 0xd8), 1));
    p.setBrush(face);
    // The half-pixel inset puts the one-pixel outline on whole pixels instead of smearing it over
    // two.
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    QPainterPath path;
    std::vector<QPointF> ends;
    for (Side side : {North, East, South, West}) {
        if ((pipe.sides & side) != 0)
            ends.push_back(sideMidpoint(tile, side));
    }
    // A bend curves through the centre; a straight pipe runs across.
    path.moveTo(ends.at(0));
    // The centre is the control point, not a point the bend has to touch: from north to east in a
    // 31-pixel tile, the curve's middle lies near (19.4, 11.6), while the centre is (15.5, 15.5).
    // For opposite sides the centre is on the line between them, so the same call gives a straight
    // pipe.
    path.quadTo(tile.center(), ends.at(1));
    // Without this, drawPath would fill the inside of the bend with the tile's gradient.
    p.setBrush(Qt::NoBrush);
    strokePipe(p, path, pipe.full);
}

// Paints from back to front: shadow, body, gloss, then label and arrow. It changes the painter's
// pen, brush and font and does not restore them.
void drawButton(QPainter& p, const QRectF& box, const QString& label)
{
    const qreal radius = 8;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(box.translated(0, 2), radius, radius);

    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0, QColor(0xa6, 0xf0, 0x6a));
    body.setColorAt(0.5, QColor(0x4c, 0xc0, 0x2a));
    body.setColorAt(1, QColor(0x25, 0x8a, 0x14));
    p.setPen(QPen(QColor(0x15, 0x55, 0x0a), 1));
    p.setBrush(body);
    p.drawRoundedRect(box, radius, radius);

    QLinearGradient gloss(box.topLeft(), QPointF(box.left(), box.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(box.left() + 3, box.top() + 1.5, box.width() - 6, box.height() / 2 - 1),
        radius - 2,
        radius - 2);

    p.setFont(font(14, true));
    const QFontMetrics metrics(p.font());
    const qreal arrow = 9;
    const qreal textWidth = metrics.horizontalAdvance(label);
    // Centres the label and arrow as one group, with 7 between them. For a centre of 212 and a
    // label 100 wide, the group is 116 wide and runs from 154 to 270, with the arrow starting at
    // 261.
    const qreal left = box.center().x() - (textWidth + 7 + arrow) / 2;
    const QRectF textBox(left, box.top(), textWidth + 1, box.height());
    drawShadowedText(p, textBox, Qt::AlignLeft | Qt::AlignVCenter, label, Qt::white);

    const qreal ax = left + textWidth + 7;
    const qreal ay = box.center().y();
    const std::array<QPointF, 3> triangle{
        QPointF(ax, ay - arrow / 2), QPointF(ax + arrow, ay), QPointF(ax, ay + arrow / 2)};
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPolygon(
        QPolygonF({triangle[0] + QPointF(1, 1), triangle[1] + QPointF(1, 1), triangle[2] + QPointF(1, 1)}));
    p.setBrush(Qt::white);
    p.drawPolygon(triangle.data(), static_cast<int>(triangle.size()));
}

QImage drawBanner(int scale)
{
    const int width = 313;
    const int height = 132;
    // No alpha channel is needed, because JPEG cannot store one.
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1d, 0x7f, 0xd8));
    sky.setColorAt(1, QColor(0x0a, 0x24, 0x63));
    // Must come first: it covers the whole picture, whose pixels are undefined until now.
    p.fillRect(QRect(0, 0, width, height), sky);

    // Centred at x = 212, the middle of the column of words, which starts at 124 and is 176 wide.
    // Beyond the radius the last, fully transparent colour continues, so filling the whole picture
    // leaves no edge.
    QRadialGradient glow(QPointF(212, 34), 120);
    glow.setColorAt(0, QColor(120, 220, 255, 120));
    glow.setColorAt(1, QColor(120, 220, 255, 0));
    p.fillRect(QRect(0, 0, width, height), glow);

    // Rising bubbles in the background.
    p.setBrush(Qt::NoBrush);
    for (const auto& [x, y, r] : std::array<std::array<qreal, 3>, 7>{{{120, 120, 5},
             {128, 18, 3},
             {300, 122, 7},
             {292, 14, 4},
             {116, 80, 2.5},
             {248, 124, 3},
             {174, 10, 2}}}) {
        p.setPen(QPen(QColor(200, 240, 255, 90), 1));
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // The puzzle itself: a 3 x 3 board with water running through the connected pipes.
    const std::array<PipeTile, 9> board{{
        {West | East, true},
        {West | South, true},
        {South | West, false},
        {North | South, false},
        {North | East, true},
        {West | South, true},
        {North | East, false},
        {East | West, false},
        {North | South, true},
    }};
    // Tile and gap make a pitch of 34, so the board is 99 wide and spans x from 12 to 111 and y
    // from 16 to 115, clear of the words at 124.
    const qreal tileSize = 31;
    const qreal gap = 3;
    const QPointF origin(12, 16);
    // Starts far enough outside the picture that its round cap is not seen, and ends at the middle
    // of the first tile's west side. It is drawn before the tiles, so that tile's face covers the
    // cap reaching into it.
    QPainterPath inlet;
    inlet.moveTo(-6, origin.y() + tileSize / 2);
    inlet.lineTo(origin.x(), origin.y() + tileSize / 2);
    strokePipe(p, inlet, true);
    // The board is listed row by row: index 5 is column 2, row 1, with its corner at (80, 50). The
    // full tiles are indices 0, 1, 4, 5 and 8, an unbroken path from the inlet to the bottom
    // right; changing a tile's sides means checking this path by hand.
    for (std::size_t i = 0; i < board.size(); ++i) {
        const QPointF cell(static_cast<qreal>(i % 3),
            static_cast<qreal>(i / 3)); // NOLINT(bugprone-integer-division): the row
        drawPipeTile(p, QRectF(origin + cell * (tileSize + gap), QSizeF(tileSize, tileSize)), board.at(i));
    }
    // A drop falling from the outlet at the bottom right.
    QPainterPath drop;
    // Comes to (95.5, 118): under the middle of the last column and 3 below the board. The drop is
    // 11 tall, so it ends at 129, inside the height of 132.
    const QPointF tip(
        origin.x() + 2 * (tileSize + gap) + tileSize / 2, origin.y() + 3 * tileSize + 2 * gap + 3);
    drop.moveTo(tip);
    drop.cubicTo(tip + QPointF(-5, 7), tip + QPointF(-4, 11), tip + QPointF(0, 11));
    drop.cubicTo(tip + QPointF(4, 11), tip + QPointF(5, 7), tip);
    p.setPen(QPen(QColor(0x08, 0x3c, 0x66), 1));
    p.setBrush(QColor(0x2f, 0xc4, 0xff));
    p.drawPath(drop);

    // The words, right of the board and clear of the four columns the window cuts off.
    const QRectF words(124, 0, 176, height);
    const QString teaser = QStringLiteral("NEW from the makers of Quindle");
    p.setFont(fittedFont(teaser, words.width(), 11, true));
    drawShadowedText(p,
        QRectF(words.left(), 12, words.width(), 14),
        Qt::AlignHCenter | Qt::AlignVCenter,
        teaser,
        QColor(0xff, 0xd8, 0x4a));

    const QString name = QStringLiteral("Tangle Pipes");
    const QFont title = fittedFont(name, words.width(), 30, true);
    const QRectF titleBox(words.left(), 26, words.width(), 36);
    // The title is turned into a path so it can take an outline and a gradient fill.
    QPainterPath titlePath;
    const QFontMetricsF titleMetrics(title);
    const qreal titleLeft = titleBox.center().x() - titleMetrics.horizontalAdvance(name) / 2;
    // Centres the line's full height, not just its capitals. With an ascent of 30 and a descent of
    // 6 in this box, the baseline is 44 + 12 = 56 and the text spans 26 to 62.
    const qreal baseline = titleBox.center().y() + (titleMetrics.ascent() - titleMetrics.descent()) / 2;
    titlePath.addText(QPointF(titleLeft, baseline), title, name);
    p.setPen(QPen(QColor(0x05, 0x1a, 0x45), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(titlePath.translated(1, 2));
    QLinearGradient titleFill(0, titleBox.top() + 6, 0, titleBox.bottom() - 6);
    titleFill.setColorAt(0, Qt::white);
    titleFill.setColorAt(1, QColor(0xa8, 0xe6, 0xff));
    p.setPen(QPen(QColor(0x0a, 0x2c, 0x6c), 1.2));
    p.setBrush(titleFill);
    p.drawPath(titlePath);

    p.setFont(font(11, false));
    drawShadowedText(p,
        QRectF(words.left(), 62, words.width(), 14),
        Qt::AlignHCenter | Qt::AlignVCenter,
        QStringLiteral("Twist the tiles, connect the flow!"),
        Qt::white);
    drawShadowedText(p,
        QRectF(words.left(), 76, words.width(), 14),
        Qt::AlignHCenter | Qt::AlignVCenter,
        QStringLiteral("150 levels \u2022 no time limit"),
        QColor(0xc8, 0xe8, 0xff));

    drawButton(p, QRectF(words.left() + 14, 96, words.width() - 28, 26), QStringLiteral("Free Download"));
    // The return value is made before p would be destroyed, so the painter has to let go of the
    // image here.
    p.end();
    return image;
}

// ---- title bar ---------------------------------------------------------------------------

const int kBarHeight = 32;
// Rows from here down to kBarHeight are still painted, in the dark colour of the bottom line.
const int kBarShown = 29;

// One column of the bar at height y, in logical pixels from its top: a glassy deep blue,
// lighter at the top, with a light top line and a dark bottom line on the last row the bar
// shows.
QColor barColour(qreal y)
{
    if (y < 1)
        return {0x6a, 0x9a, 0xf0};
    if (y >= kBarShown - 1)
        return {0x04, 0x14, 0x48};
    // Measured between the middles of the first and last rows of the gradient.
    const qreal t = std::clamp((y - 1.5) / (kBarShown - 3), 0.0, 1.0);
    // The two halves are separate gradients and the colour jumps where they meet, which gives the
    // glassy look.
    const bool upper = t < 0.5;
    const QColor from = upper ? QColor(0x3a, 0x70, 0xdc) : QColor(0x12, 0x3c, 0xa8);
    const QColor to = upper ? QColor(0x1f, 0x50, 0xc0) : QColor(0x0a, 0x28, 0x84);
    // Stretches the chosen half to run from 0 to 1. For example y = 8 gives t = 0.25 and u = 0.5,
    // so green is halfway from 112 to 80, that is 96.
    const qreal u = upper ? t * 2 : t * 2 - 1;
    const auto mix = [u](int a, int b) { return qRound(a + (b - a) * u); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

// A section of the bar. The sections meet seamlessly: each column has the same colours,
// except for a soft sheen that fades in from the bar's outer ends and is gone at the seams.
enum class Sheen { None, FromLeft, FromRight };

QImage drawBarSection(int width, Sheen sheenEnd, int scale)
{
    QImage image(width * scale, kBarHeight * scale, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        // Each device row takes the colour at its middle.
        const QRgb colour = barColour((y + 0.5) / scale).rgb();
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour);
    }
    // Set only after the loop, which counts device pixels, and before the painter, whose sheen is
    // given in logical units.
    image.setDevicePixelRatio(scale);
    if (sheenEnd != Sheen::None) {
        QPainter p(&image);
        // The sheen stops after 80 per cent of the width, so a 97-wide section has about 19
        // columns at its inner end that match the middle section exactly.
        const qreal reach = width * 0.8;
        const qreal end = sheenEnd == Sheen::FromLeft ? 0 : width;
        const qreal inner = sheenEnd == Sheen::FromLeft ? reach : width - reach;
        QLinearGradient sheen(end, 0, inner, 0);
        sheen.setColorAt(0, QColor(255, 255, 255, 34));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        // Covers rows 1 to 27 and so leaves the light top line and the dark bottom line untouched.
        p.fillRect(QRect(0, 1, width, kBarShown - 2), sheen);
    }
    return image;
}

// The order matters: the values index the tables of looks in drawCloseButton and drawControlBox.
enum class ButtonState { Normal, Hover, Pressed };

const int kButtonSize = 19;

QPainterPath buttonShape()
{
    QPainterPath shape;
    // The outline runs from 0.5 to 18.5, so a one-pixel pen exactly fills the 19-pixel square
    // without being cut off.
    shape.addRoundedRect(QRectF(0.5, 0.5, kButtonSize - 1, kButtonSize - 1), 3.5, 3.5);
    return shape;
}

QImage drawCloseButton(ButtonState state, int scale)
{
    QImage image = transparentImage(kButtonSize, kButtonSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = buttonShape();

    // Blue at rest, red under the pointer, a darker, inverted red while pressed.
    struct Look {
        QColor top, middle, bottom, border;
    };
    // Rows follow the order of ButtonState. The pressed row runs from dark to light, the reverse
    // of the others, so the button looks pushed in.
    const Look look = std::array<Look, 3>{
        {
            {{0x7c, 0xa6, 0xf0}, {0x3a, 0x6c, 0xd6}, {0x1c, 0x48, 0xb0}, {0x05, 0x18, 0x52}},
            {{0xff, 0xa8, 0x88}, {0xe8, 0x55, 0x33}, {0xc0, 0x2c, 0x14}, {0x5a, 0x0e, 0x04}},
            {{0x8a, 0x1c, 0x0a}, {0xb1, 0x32, 0x1a}, {0xd8, 0x48, 0x2a}, {0x40, 0x08, 0x02}},
        }}.at(static_cast<std::size_t>(state));
    QLinearGradient body(0, 0, 0, kButtonSize);
    body.setColorAt(0, look.top);
    body.setColorAt(0.5, look.middle);
    body.setColorAt(1, look.bottom);
    p.setPen(QPen(look.border, 1));
    p.setBrush(body);
    p.drawPath(shape);

    if (state != ButtonState::Pressed) {
        QLinearGradient gloss(0, 1, 0, kButtonSize / 2.0);
        gloss.setColorAt(0, QColor(255, 255, 255, 140));
        gloss.setColorAt(1, QColor(255, 255, 255, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawRoundedRect(QRectF(2, 1.5, kButtonSize - 4, kButtonSize / 2.0 - 1.5), 2.5, 2.5);
    }

    // The cross; pressed, it sinks one pixel.
    const qreal shift = state == ButtonState::Pressed ? 1 : 0;
    // The cross spans 6 to 13, whose middle, 9.5, is the middle of the 19-pixel button.
    const QPointF a(6 + shift, 6 + shift);
    const QPointF b(13 + shift, 13 + shift);
    const QPointF c(13 + shift, 6 + shift);
    const QPointF d(6 + shift, 13 + shift);
    // Both dark strokes are drawn before either white one; otherwise the second dark stroke would
    // cross over the first white line.
    p.setPen(QPen(QColor(0, 0, 0, 110), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.drawLine(c, d);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.drawLine(c, d);
    p.end();
    return image;
}

// The control box sits under the application icon, so it only frames it: a faint outline
// at rest, a soft light when the pointer is over it, a dark inset while pressed.
QImage drawControlBox(ButtonState state, int scale)
{
    QImage image = transparentImage(kButtonSize, kButtonSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    struct Look {
        QColor top, bottom, border;
    };
    // Rows follow the order of ButtonState. The colours are only black or white at varying
    // opacity, so whatever lies beneath the box shows through.
    const Look look = std::array<Look, 3>{
        {
            {{255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 40}},
            {{255, 255, 255, 110}, {255, 255, 255, 40}, {255, 255, 255, 170}},
            {{0, 0, 0, 120}, {0, 0, 0, 50}, {0, 0, 0, 160}},
        }}.at(static_cast<std::size_t>(state));
    QLinearGradient fill(0, 0, 0, kButtonSize);
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    p.setPen(QPen(look.border, 1));
    p.setBrush(fill);
    p.drawPath(buttonShape());
    p.end();
    return image;
}

// ---- icon --------------------------------------------------------------------------------

// Splits size into margin, three tiles and two gaps so that every edge falls on a whole pixel.
struct Grid {
    int margin;
    int tile;
    int gap;
};

// Tries every gap and margin within the limits and keeps the split closest to a gap of 1/16 and a
// margin of 7 per cent of the size. Size 16 gives margin 1, tile 4, gap 1; size 64 gives margin 4,
// tile 16, gap 4.
Grid iconGrid(int size)
{
    // Returned as it stands when no split is found, as for sizes below 8, where the outer loop
    // never runs.
    Grid best{1, 1, 1};
    qreal bestScore = 1e9;
    for (int gap = 1; gap <= size / 8; ++gap) {
        for (int margin = 1; margin <= size / 6; ++margin) {
            const int rest = size - 2 * margin - 2 * gap;
            // Only a remainder that divides evenly by three gives equal tiles with edges on whole
            // pixels.
            if (rest <= 0 || rest % 3 != 0)
                continue;
            const qreal score = std::abs(gap - size / 16.0) + std::abs(margin - size * 0.07);
            // The strict comparison keeps the first of equal scores, which is the one with the
            // smaller gap.
            if (score < bestScore) {
                bestScore = score;
                best = {margin, rest / 3, gap};
            }
        }
    }
    return best;
}

// A navy plate holding a 3 x 3 board: eight tiles and the gap, with the orange tile about to
// slide into it.
QImage drawIcon(int size)
{
    // size counts real pixels, so a double-density picture is made by asking for twice the size.
    QImage image = transparentImage(size, size, 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const Grid grid = iconGrid(size);

    const qreal plateRadius = std::max(2.0, s * 0.16);
    QLinearGradient plate(0, 0, 0, s);
    plate.setColorAt(0, QColor(0x2c, 0x52, 0xb8));
    plate.setColorAt(1, QColor(0x0a, 0x1c, 0x5e));
    p.setPen(QPen(QColor(0x03, 0x0c, 0x30), std::max(1.0, s / 32)));
    p.setBrush(plate);
    // Half the plate's pen width, so the outer edge of the outline just touches the picture's
    // border: at size 64 the pen is 2 and the inset 1.
    const qreal inset = std::max(0.5, s / 64);
    p.drawRoundedRect(QRectF(inset, inset, s - 2 * inset, s - 2 * inset), plateRadius, plateRadius);

    const qreal tileRadius = std::max(0.8, grid.tile * 0.16);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 2 && column == 2)
                continue;
            const bool moving = row == 2 && column == 1;
            // At size 64 the last column starts at 4 + 2 * 20 = 44 and ends at 60, leaving the
            // same margin of 4 on the right.
            const QRectF tile(grid.margin + column * (grid.tile + grid.gap),
                grid.margin + row * (grid.tile + grid.gap),
                grid.tile,
                grid.tile);
            QLinearGradient face(tile.topLeft(), tile.bottomLeft());
            if (moving) {
                face.setColorAt(0, QColor(0xff, 0xc4, 0x5a));
                face.setColorAt(1, QColor(0xee, 0x72, 0x00));
            } else {
                face.setColorAt(0, QColor(0xff, 0xff, 0xff));
                face.setColorAt(1, QColor(0xc4, 0xd0, 0xea));
            }
            // Below 32 pixels the tiles have no outline and fill their whole-pixel squares, so
            // their straight edges stay crisp. From 32 up, the outline is drawn on a half-pixel
            // inset.
            p.setPen(size >= 32 ? QPen(moving ? QColor(0x8a, 0x3a, 0x00) : QColor(0x5a, 0x6c, 0x9c), s / 64)
                                : QPen(Qt::NoPen));
            p.setBrush(face);
            p.drawRoundedRect(
                size >= 32 ? tile.adjusted(0.5, 0.5, -0.5, -0.5) : tile, tileRadius, tileRadius);

            if (moving && size >= 48) {
                // An arrow pointing at the gap.
                const QPointF c = tile.center();
                const qreal a = grid.tile * 0.26;
                const std::array<QPointF, 3> arrow{QPointF(c.x() - a * 0.7, c.y() - a),
                    QPointF(c.x() + a * 0.9, c.y()),
                    QPointF(c.x() - a * 0.7, c.y() + a)};
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawPolygon(arrow.data(), static_cast<int>(arrow.size()));
            }
        }
    }
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the application object is made, because that is when Qt chooses its
    // platform. Offscreen lets the tool run without a display, and a value already set by the user
    // is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, since Qt removes the options it recognises
    // from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures <resources folder>\n");
        return 2;
    }
    loadFonts();
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString pictures = resources + QStringLiteral("/pictures/");

    // Each picture of the window at scale 1 and, named with "@2x" as Qt looks for it, at 2.
    for (const int scale : {1, 2}) {
        const QString name = scale == 1 ? QStringLiteral("%1") : QStringLiteral("%1@2x");
        const auto png = [&](const QString& picture) { return pictures + name.arg(picture) + ".png"; };
        saveJpeg(drawBanner(scale), pictures + name.arg("banner") + ".jpg");

        save(drawBarSection(97, Sheen::FromLeft, scale), png("titlebar-left"));
        save(drawBarSection(98, Sheen::None, scale), png("titlebar-middle"));
        save(drawBarSection(97, Sheen::FromRight, scale), png("titlebar-right"));

        const std::array<std::pair<ButtonState, const char*>, 3> states{{{ButtonState::Normal, "normal"},
            {ButtonState::Hover, "hover"},
            {ButtonState::Pressed, "pressed"}}};
        for (const auto& [state, stateName] : states) {
            save(drawControlBox(state, scale),
                png(QStringLiteral("controlbox-%1").arg(QLatin1String(stateName))));
            save(
                drawCloseButton(state, scale), png(QStringLiteral("close-%1").arg(QLatin1String(stateName))));
        }
        // Drawn afresh at 64 pixels for scale 2 rather than enlarged, so it gains the arrow that
        // the 32-pixel one lacks.
        save(drawIcon(32 * scale), png("quindle"));
    }
    // One arg call replaces both %1 marks, so 48 goes to icons/hicolor/48x48/apps/quindle.png.
    for (int size : {16, 32, 48, 64, 128, 256})
        save(drawIcon(size), resources + QStringLiteral("/icons/hicolor/%1x%1/apps/quindle.png").arg(size));
    return 0;
}
