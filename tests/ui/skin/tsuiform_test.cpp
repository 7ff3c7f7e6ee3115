// The skinned frame inside a bare window, driven through the window handle as the window
// system would drive it. Pixels are read back from what the window last drew.
#include "ui/skin/tsuiform.h"

#include "tests/support/devicepixels.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>

namespace {

const QColor Grey(0xE8, 0xE8, 0xE8);
const QColor Navy(0x00, 0x00, 0x80);
// Logical window coordinates. The button covers columns 286 to 304 and rows 2 to 20, which puts
// OnClose at 295, 11.
const QRect CloseButton(286, 2, 19, 19);
const QRect Icon(5, 3, 16, 16);
const QPoint OnClose = CloseButton.center();
const QRect CaptionBox(26, 2, 200, 19);

enum class Action { Move, Press, Release };
// One pointer event in the window's logical coordinates. perform plays a list of them in order.
struct Step {
    Action action;
    QPoint pos;
};

// How many of the picture's opaque pixels the shot does not show at their places: exactly
// where the display's pixels are the picture's own, nearly where the picture is resampled.
int mismatches(const QImage& shot, qreal scale, QPoint topLeft, const QImage& picture)
{
    const qreal ratio = picture.devicePixelRatio();
    // A picture of ratio 2 on a display of scale 2 has to match exactly, while at scale 1.5 the
    // same picture is resampled and a difference of up to 40 is let through.
    const int tolerance = ratio == scale ? 0 : 40;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            // A pixel that is not fully opaque shows the bar through it, so its colour on screen
            // is not the picture's own.
            if (qAlpha(want) != 255)
                continue;
            // Goes from the middle of a picture pixel to logical and then to device coordinates.
            // Column 3 of a picture of ratio 2 placed at 286 lies at 286 + 3.5 / 2 = 287.75, which
            // at scale 2 falls in device column 575, that is 286 * 2 + 3.
            const QPointF logical = QPointF(topLeft) + QPointF(x + 0.5, y + 0.5) / ratio;
            const QRgb shown = shot.pixel(qFloor(logical.x() * scale), qFloor(logical.y() * scale));
            count += isNear(shown, want, tolerance) ? 0 : 1;
        }
    }
    return count;
}

// How many logical pixels of the box show the colour at their middles.
int pixelsOf(const QImage& shot, qreal scale, const QRect& box, QColor color)
{
    int count = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            // The middle keeps clear of neighbouring pixels where the scale is not whole: at scale
            // 1.5 logical column 5 is read at 5.5 * 1.5 = 8.25, device column 8.
            const QPointF middle = (QPointF(box.topLeft() + QPoint(x, y)) + QPointF(0.5, 0.5)) * scale;
            count += shot.pixelColor(qFloor(middle.x()), qFloor(middle.y())) == color ? 1 : 0;
        }
    }
    return count;
}

// The two sizes differ in colour, so the colour on screen tells which of them was drawn.
QIcon twoSizeIcon(QColor small, QColor large)
{
    QPixmap sixteen(16, 16);
    sixteen.fill(small);
    QPixmap thirtyTwo(32, 32);
    thirtyTwo.fill(large);
    QIcon icon;
    icon.addPixmap(sixteen);
    icon.addPixmap(thirtyTwo);
    return icon;
}

} // namespace

// Needed for a list of steps to travel in a test data column. It stands outside the unnamed
// namespace because the macro specialises a template of Qt's global namespace.
Q_DECLARE_METATYPE(Step)

class TsuiFormTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around each data row as well as each plain test, so no row sees
    // the window of the one before.
    void init();
    void cleanup();

    // QTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row defined there.
    void paintsGreyInsideBlackLine_data();
    void paintsGreyInsideBlackLine();
    void drawsTitleBarSections_data();
    void drawsTitleBarSections();
    void frameLineAndBarAreWhole();
    void closeButtonHasTwiceThePixels();
    void captionFollowsActivation();
    void captionIsBoldInItsPlace();
    void showsWindowIconSharp_data();
    void showsWindowIconSharp();
    void closeButtonFollowsPointer_data();
    void closeButtonFollowsPointer();
    void windowMenuOpensBelowBar();
    void windowMenuCloses();
    void doubleClickOnIconCloses_data();
    void doubleClickOnIconCloses();
    void pressHandedOnByTheMenuIsOnePress();
    void pressOnBarDragsWindow_data();
    void pressOnBarDragsWindow();
    void buttonsAreAccessible_data();
    void buttonsAreAccessible();

private:
    bool showActive();
    QImage shot() const;
    qreal scale() const { return FWindow->devicePixelRatio(); }
    // Null until the window has been created natively, which showing it does. Tests call
    // showActive before they send events through it.
    QWindow* handle() const { return FWindow->windowHandle(); }
    void perform(const QList<Step>& steps);

    std::unique_ptr<QWidget> FWindow;
    // Owned by FWindow as its child, so it is never deleted here and is valid from init until
    // cleanup resets the window.
    TsuiForm* FForm = nullptr;
};

void TsuiFormTest::init()
{
    FWindow = std::make_unique<QWidget>();
    FWindow->setWindowFlag(Qt::FramelessWindowHint);
    FWindow->resize(309, 534);
    FForm = new TsuiForm(FWindow.get());
    FForm->setGeometry(0, 0, 309, 534);
    FForm->setCaption(QStringLiteral("Quindle v1.0"));
    // A control at the left edge, made after the frame, as the window's own controls are.
    auto* control = new QWidget(FForm);
    // Covers columns 0 to 49 and rows 100 to 149, so it lies across the frame's left line. A child
    // is painted over its parent's own drawing, so a line drawn merely as the form's background
    // would vanish at 0, 120.
    control->setGeometry(0, 100, 50, 50);
    // Without this the widget would not fill itself with its palette's colour and the form would
    // show through.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Navy);
    control->setPalette(palette);
}

void TsuiFormTest::cleanup()
{
    FWindow.reset();
    // The application's icon outlives the window. Left in place, it would show up in later tests
    // whose windows have no icon of their own.
    QApplication::setWindowIcon(QIcon());
}

bool TsuiFormTest::showActive()
{
    FWindow->move(100, 100);
    FWindow->show();
    FWindow->activateWindow();
    // Activation arrives as an event, so the result is known only after waiting. The callers stop
    // the test when it is false.
    return QTest::qWaitForWindowActive(FWindow.get());
}

QImage TsuiFormTest::shot() const
{
    // What the window last drew; the offscreen screen crops a scaled window's picture to its
    // logical size, so there the frame draws itself afresh.
    const QPixmap picture = scale() > 1 ? FWindow->grab() : FWindow->screen()->grabWindow(FWindow->winId());
    // RGB32 has no transparency: pixels read back are fully opaque and can be compared directly
    // with qRgb values.
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

void TsuiFormTest::perform(const QList<Step>& steps)
{
    // The events go to the native window, not to a chosen widget, so Qt itself works out which
    // widget is under the pointer, as it does for real input.
    for (const Step& step : steps) {
        switch (step.action) {
        case Action::Move:
            QTest::mouseMove(handle(), step.pos);
            break;
        case Action::Press:
            QTest::mousePress(handle(), Qt::LeftButton, {}, step.pos);
            break;
        case Action::Release:
            QTest::mouseRelease(handle(), Qt::LeftButton, {}, step.pos);
            break;
        }
    }
}

void TsuiFormTest::paintsGreyInsideBlackLine_data()
{
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QColor>("color");
    QTest::newRow("client area") << QPoint(150, 300) << Grey;
    // The window has columns 0 to 308 and rows 0 to 533, so 1, 532 is the innermost corner that
    // touches both the left and the bottom line without being part of either.
    QTest::newRow("inside the line") << QPoint(1, 533 - 1) << Grey;
    QTest::newRow("just below the title bar") << QPoint(150, TsuiForm::TitleBarHeight) << Grey;
    QTest::newRow("top left") << QPoint(0, 0) << QColor(Qt::black);
    QTest::newRow("top edge") << QPoint(150, 0) << QColor(Qt::black);
    QTest::newRow("right edge") << QPoint(308, 300) << QColor(Qt::black);
    QTest::newRow("bottom right") << QPoint(308, 533) << QColor(Qt::black);
    QTest::newRow("left edge over a control") << QPoint(0, 120) << QColor(Qt::black);
    QTest::newRow("control beside the line") << QPoint(1, 120) << Navy;
}

void TsuiFormTest::paintsGreyInsideBlackLine()
{
    QFETCH(QPoint, place);
    QFETCH(QColor, color);
    QVERIFY(showActive());
    const QImage image = shot();
    // The picture is in device pixels, rounded to whole ones: at scale 1.5 it is 464 x 801, from
    // 463.5 x 801.
    QCOMPARE(image.size(), (QSizeF(309, 534) * scale()).toSize());
    // Every device pixel of the logical one, so the line stays one logical pixel wide.
    const QRect device = devicePixels(QRect(place, QSize(1, 1)), scale());
    // With an empty rectangle the loops below would not run and the row would pass without
    // comparing anything.
    QVERIFY(!device.isEmpty());
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            QCOMPARE(image.pixelColor(x, y), color);
}

void TsuiFormTest::drawsTitleBarSections_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QPoint>("inPicture");
    QTest::addColumn<QPoint>("inWindow");
    // The left section fills window columns 0 to 96, the middle one 97 to 211, and the right one
    // starts at 212. The rows take the columns on both sides of each joint, where a shift by one
    // would show.
    QTest::newRow("left") << "left" << QPoint(50, 24) << QPoint(50, 24);
    QTest::newRow("left's last column") << "left" << QPoint(96, 24) << QPoint(96, 24);
    QTest::newRow("middle's first column") << "middle" << QPoint(0, 24) << QPoint(97, 24);
    QTest::newRow("middle's last column") << "middle" << QPoint(97, 24) << QPoint(211, 24);
    QTest::newRow("right's first column") << "right" << QPoint(0, 24) << QPoint(212, 24);
    QTest::newRow("bar's last row") << "middle" << QPoint(50, 28) << QPoint(150, 28);
}

void TsuiFormTest::drawsTitleBarSections()
{
    QFETCH(QString, section);
    QFETCH(QPoint, inPicture);
    QFETCH(QPoint, inWindow);
    if (!isWholeScale(scale()))
        QSKIP("between whole scales the pictures are resampled");
    const QImage picture = pictureForScale(QStringLiteral("titlebar-") + section, scale());
    QVERIFY(!picture.isNull());
    QVERIFY(showActive());
    const QImage image = shot();
    // Each device pixel of the logical one shows its own pixel of the picture.
    const int s = qRound(scale());
    // Walks down the first device column of the logical pixel. At scale 2 the place 97, 24 is read
    // at 194, 48 and 194, 49 and compared with 0, 48 and 0, 49 of the middle picture.
    for (int dy = 0; dy < s; ++dy) {
        const QPoint device = inWindow * s + QPoint(0, dy);
        QCOMPARE(image.pixelColor(device), picture.pixelColor(inPicture * s + QPoint(0, dy)));
    }
}

void TsuiFormTest::frameLineAndBarAreWhole()
{
    QVERIFY(showActive());
    const QImage image = shot();
    const QRgb black = qRgb(0, 0, 0);
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // Goes round the outermost device pixels in full, corners included, so a gap at a joint or a
    // rounded-off last row between whole scales is caught wherever it is.
    for (int x = 0; x <= right; ++x) {
        QCOMPARE(image.pixel(x, 0), black);
        QCOMPARE(image.pixel(x, bottom), black);
    }
    for (int y = 0; y <= bottom; ++y) {
        QCOMPARE(image.pixel(0, y), black);
        QCOMPARE(image.pixel(right, y), black);
    }

    // Below the buttons the sections meet without a seam: from one device column to the next
    // the bar changes by no more than its gentle sheen.
    const QRect bar = devicePixels(QRect(1, 22, 307, TsuiForm::TitleBarHeight - 22), scale());
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        // Starts one column in because each pixel is compared with its left neighbour. At the
        // first column that neighbour would be the frame line.
        for (int x = bar.left() + 1; x <= bar.right(); ++x) {
            QVERIFY2(isNear(image.pixel(x, y), image.pixel(x - 1, y), 3),
                qPrintable(QStringLiteral("seam at device %1,%2").arg(x).arg(y)));
        }
    }
}

void TsuiFormTest::closeButtonHasTwiceThePixels()
{
    if (scale() < 2)
        QSKIP("only a display of two device pixels to a logical one or more has them");
    QVERIFY(showActive());
    const QImage image = shot();
    // Drawn from the picture for scale 2, not from the smaller one enlarged: the button is
    // no pattern of flat blocks of 2 x 2 device pixels.
    const QRect button = devicePixels(CloseButton, scale());
    int flat = 0;
    int blocks = 0;
    // QRect's bottom and right are its last pixels, so stopping before them keeps y + 1 and x + 1
    // inside the button.
    for (int y = button.top(); y < button.bottom(); y += 2) {
        for (int x = button.left(); x < button.right(); x += 2) {
            const QRgb corner = image.pixel(x, y);
            ++blocks;
            flat += image.pixel(x + 1, y) == corner && image.pixel(x, y + 1) == corner
                    && image.pixel(x + 1, y + 1) == corner
                ? 1
                : 0;
        }
    }
    // At scale 2 the button is 38 x 38 device pixels, or 361 blocks, and fewer than 180 may be
    // flat. The small picture with its pixels merely doubled would make all 361 flat.
    QVERIFY2(flat < blocks / 2, qPrintable(QStringLiteral("%1 of %2 blocks are flat").arg(flat).arg(blocks)));
}

void TsuiFormTest::captionFollowsActivation()
{
    // Takes a new shot on each call, so the QTRY checks below look at the window again until the
    // repaint has happened.
    const auto inCaption = [this](QColor color) { return pixelsOf(shot(), scale(), CaptionBox, color); };
    const QColor inactive = QColor::fromRgb(TsuiForm::InactiveCaptionColor);
    QVERIFY(showActive());
    // Waits for the new colour first. The old colour is then checked without waiting, since one
    // repaint replaces the whole caption.
    QTRY_VERIFY(inCaption(Qt::white) > 10);
    QCOMPARE(inCaption(inactive), 0);

    QWidget other;
    // Stands to the right of the tested window, which ends at column 408 of the screen, so that it
    // takes the activation without covering the caption.
    other.setGeometry(500, 100, 100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(inCaption(inactive) > 10);
    QCOMPARE(inCaption(Qt::white), 0);

    FWindow->activateWindow();
    QTRY_VERIFY(inCaption(Qt::white) > 10);
    QCOMPARE(inCaption(inactive), 0);
}

void TsuiFormTest::captionIsBoldInItsPlace()
{
    QVERIFY(showActive());
    const QImage picture = shot();
    const qreal s = scale();
    const QRect box = devicePixels(CaptionBox, s);
    // The runs of white across the caption's strokes, row by row, and where its ink begins and
    // ends.
    QList<int> runs;
    // Both start beyond any real column, so the first ink pixel sets them. A caption without ink
    // fails at the count of runs below, before they are used.
    int left = picture.width();
    int right = -1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int run = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // A pixel counts as ink when even its darkest channel is in the upper half, which
            // takes in the stronger part of smoothed edges as well as pure white.
            if (qMin(qMin(qRed(c), qGreen(c)), qBlue(c)) > 127) {
                ++run;
                left = qMin(left, x);
                right = qMax(right, x);
                continue;
            }
            if (run > 0)
                runs.append(run);
            run = 0;
        }
        // Closes a run that reaches the edge of the box, which would otherwise be lost because no
        // darker pixel follows it.
        if (run > 0)
            runs.append(run);
    }
    QVERIFY(runs.size() > 50);
    std::sort(runs.begin(), runs.end());
    // Two pixels wide; between whole scales a stroke covers whole device pixels either way.
    const int median = runs.at(runs.size() / 2);
    // At scale 2 the median has to be exactly 4. At scale 1.25 the target is 2.5, and both 2 and 3
    // are within the half pixel allowed.
    QVERIFY2(qAbs(median - 2 * s) <= (isWholeScale(s) ? 0 : 0.5), qPrintable(QString::number(median)));

    // It begins just right of the icon and takes the room of the bold face's advances, give or
    // take the pixel its strokes widen by and the face's whole-pixel advances at 11 pixels.
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(11);
    bold.setBold(true);
    const int advance = QFontMetrics(bold).horizontalAdvance(FForm->Caption());
    // At scale 1 the first ink may be in column 25 or 26, at scale 2 in columns 51 to 53.
    QVERIFY2(left >= CaptionBox.left() * s - 1 && left <= CaptionBox.left() * s + s / 2,
        qPrintable(QString::number(left)));
    // The metrics are in logical pixels and are scaled before comparing. At scale 1 and an advance
    // of 70 the last ink has to lie in columns 92 to 97.
    QVERIFY2(right >= (CaptionBox.left() + advance - 4) * s && right < (CaptionBox.left() + advance + 2) * s,
        qPrintable(QStringLiteral("%1 for an advance of %2").arg(right).arg(advance)));
}

void TsuiFormTest::showsWindowIconSharp_data()
{
    QTest::addColumn<bool>("applicationWide");
    QTest::newRow("the window's icon") << false;
    QTest::newRow("the application's icon") << true;
}

void TsuiFormTest::showsWindowIconSharp()
{
    QFETCH(bool, applicationWide);
    const QIcon icon = twoSizeIcon(Qt::red, Qt::green);
    if (applicationWide)
        QApplication::setWindowIcon(icon);
    else
        FWindow->setWindowIcon(icon);
    QVERIFY(showActive());
    const QImage image = shot();

    // 16 x 16 at the button's place, from the larger picture where the display has the pixels.
    const QColor expected = scale() > 1 ? Qt::green : Qt::red;
    QCOMPARE(pixelsOf(image, scale(), Icon, expected), 16 * 16);
    // The box grown by one pixel on each side holds 18 x 18 pixels but must show the same 256 of
    // the colour, so the icon neither falls short nor spills over.
    QCOMPARE(pixelsOf(image, scale(), Icon.adjusted(-1, -1, 1, 1), expected), 16 * 16);
}

void TsuiFormTest::closeButtonFollowsPointer_data()
{
    // Still on the title bar, but left of the close button, which begins at column 286.
    const QPoint off(250, 10);
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("closes");
    QTest::newRow("untouched") << QList<Step>{} << "normal" << false;
    QTest::newRow("pointer over") << QList<Step>{{Action::Move, OnClose}} << "hover" << false;
    QTest::newRow("pointer gone") << QList<Step>{{Action::Move, OnClose}, {Action::Move, off}} << "normal"
                                  << false;
    QTest::newRow("held") << QList<Step>{{Action::Move, OnClose}, {Action::Press, OnClose}} << "pressed"
                          << false;
    QTest::newRow("held, dragged off")
        << QList<Step>{{Action::Move, OnClose}, {Action::Press, OnClose}, {Action::Move, off}} << "normal"
        << false;
    QTest::newRow("held, dragged off and back")
        << QList<Step>{{Action::Press, OnClose}, {Action::Move, off}, {Action::Move, OnClose}} << "pressed"
        << false;
    QTest::newRow("released off") << QList<Step>{{Action::Press, OnClose},
        {Action::Move, off},
        {Action::Release, off}} << "normal"
                                  << false;
    // Rows that close the window leave the picture empty, as the test returns before it would look
    // one up.
    QTest::newRow("released over") << QList<Step>{{Action::Move, OnClose},
        {Action::Press, OnClose},
        {Action::Release, OnClose}} << ""
                                   << true;
    QTest::newRow("dragged back, released over") << QList<Step>{{Action::Press, OnClose},
        {Action::Move, off},
        {Action::Move, OnClose},
        {Action::Release, OnClose}} << "" << true;
}

void TsuiFormTest::closeButtonFollowsPointer()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QString, picture);
    QFETCH(bool, closes);
    QVERIFY(showActive());
    perform(steps);
    // Tells a click from a mere press: the window may go only after a release over the button. A
    // closed window has nothing left to compare, hence the return below.
    QCOMPARE(FWindow->isVisible(), !closes);
    if (closes)
        return;

    const QImage image = shot();
    const QPoint topLeft = CloseButton.topLeft();
    QMap<QString, int> wrong;
    for (const QString state : {"normal", "hover", "pressed"}) {
        const QImage drawn = pictureForScale(QStringLiteral("close-") + state, scale());
        QVERIFY2(!drawn.isNull(), qPrintable(state));
        // Counts the misses for all three states, not just the expected one, so that two states
        // drawn alike cannot pass for each other.
        wrong[state] = mismatches(image, scale(), topLeft, drawn);
    }
    // Where the picture is resampled, the one shown is the one the shot is nearest to.
    const int shown = isWholeScale(scale()) ? 0 : wrong[picture];
    for (auto state = wrong.cbegin(); state != wrong.cend(); ++state) {
        if (state.key() == picture)
            QCOMPARE(state.value(), shown);
        else
            QVERIFY2(state.value() > shown, qPrintable(state.key()));
    }
}

void TsuiFormTest::windowMenuOpensBelowBar()
{
    QVERIFY(showActive());
    QTest::mouseClick(handle(), Qt::LeftButton, {}, Icon.center());
    // The menu is reached as the open popup. The click has already returned, so the menu must be
    // shown without blocking the caller.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->pos(), FForm->mapToGlobal(QPoint(0, TsuiForm::TitleBarHeight)));

    const QList<QAction*> items = menu->actions();
    // The separator counts as an action too, which is why Close is at index 3 here and in
    // windowMenuCloses.
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0]->text(), "Mi&nimize");
    QVERIFY(!items[0]->isEnabled());
    QCOMPARE(items[1]->text(), "Ma&ximize/Restore");
    QVERIFY(!items[1]->isEnabled());
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3]->text(), "&Close");
    QVERIFY(items[3]->isEnabled());

    // A greyed item does nothing: the window stays as it was, and so does the menu.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(items[0]).center());
    QCOMPARE(FWindow->windowState(), Qt::WindowNoState);
    QVERIFY(FWindow->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(FWindow->isVisible());
}

void TsuiFormTest::windowMenuCloses()
{
    QVERIFY(showActive());
    QTest::mouseClick(handle(), Qt::LeftButton, {}, Icon.center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QTest::mouseClick(
        menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[3]).center());
    // The window may close some time after the click on the item has been delivered, so the check
    // is repeated until it does.
    QTRY_VERIFY(!FWindow->isVisible());
}

void TsuiFormTest::doubleClickOnIconCloses_data()
{
    // From the first press to the second.
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("closes");
    const int interval = QApplication::doubleClickInterval();
    // The smallest gap possible here: the first press, its release one tick later and the second
    // press one tick after that.
    QTest::newRow("double-click") << 2 << true;
    QTest::newRow("just inside the interval") << interval - 1 << true;
    // The limit itself is already outside: presses exactly one interval apart are two single
    // clicks.
    QTest::newRow("the interval apart") << interval << false;
}

void TsuiFormTest::doubleClickOnIconCloses()
{
    QFETCH(int, gap);
    QFETCH(bool, closes);
    QVERIFY(showActive());
    QTest::mousePress(handle(), Qt::LeftButton, {}, Icon.center());
    // Read before the release, which moves the clock on. The gap is counted from press to press.
    const int firstPress = QTest::lastMouseTimestamp;
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, Icon.center());
    // The first click has opened the window menu.
    QVERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    // QTest keeps separate clicks apart in time and moves its clock on by one before each
    // event; bring the second press to the gap wanted.
    QTest::lastMouseTimestamp = firstPress + gap - 1;
    QTest::mousePress(handle(), Qt::LeftButton, {}, Icon.center());
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, Icon.center());
    QTRY_COMPARE(FWindow->isVisible(), !closes);
}

void TsuiFormTest::pressHandedOnByTheMenuIsOnePress()
{
    QVERIFY(showActive());
    QTest::mouseClick(handle(), Qt::LeftButton, {}, Icon.center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAbstractButton* icon = nullptr;
    // The icon's button is found by its accessible name, since the form is not asked for it
    // directly.
    for (QAbstractButton* button : FForm->findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("Window menu"))
            icon = button;
    }
    QVERIFY(icon != nullptr);

    // Long after the first click, one press on the icon: the open menu takes it and hands it on
    // to the icon, which sees the same press again.
    const QPointF global = icon->mapToGlobal(QPointF(icon->rect().center()));
    // More than an interval after the opening click, so the press cannot pair with that one and
    // could make a double-click only with its own second delivery.
    const quint64 time = QTest::lastMouseTimestamp + QApplication::doubleClickInterval() + 100;
    QMouseEvent onMenu(QEvent::MouseButtonPress,
        menu->mapFromGlobal(global),
        global,
        Qt::LeftButton,
        Qt::LeftButton,
        Qt::NoModifier);
    onMenu.setTimestamp(time);
    QApplication::sendEvent(menu, &onMenu);
    QMouseEvent handedOn(QEvent::MouseButtonPress,
        icon->mapFromGlobal(global),
        global,
        Qt::LeftButton,
        Qt::LeftButton,
        Qt::NoModifier);
    // The same time and the same place on the screen as the event sent to the menu mark this as
    // one press. Taken for a second press, it would be a double-click with no gap and would close
    // the window.
    handedOn.setTimestamp(time);
    QApplication::sendEvent(icon, &handedOn);
    QVERIFY(FWindow->isVisible());
}

void TsuiFormTest::pressOnBarDragsWindow_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("drags");
    QTest::newRow("caption") << QPoint(60, 10) << true;
    QTest::newRow("bar's right part") << QPoint(250, 25) << true;
    // The last row of the bar still drags and the row after it does not, which fixes the edge of
    // the draggable area to the pixel.
    QTest::newRow("bar's last row") << QPoint(150, TsuiForm::TitleBarHeight - 1) << true;
    QTest::newRow("just below the bar") << QPoint(150, TsuiForm::TitleBarHeight) << false;
    QTest::newRow("close button") << OnClose << false;
}

void TsuiFormTest::pressOnBarDragsWindow()
{
    QFETCH(QPoint, press);
    QFETCH(bool, drags);
    QVERIFY(showActive());
    const QPoint start = FWindow->pos();
    const QPoint by(40, 30);
    QTest::mousePress(handle(), Qt::LeftButton, {}, press);
    QTest::mouseMove(handle(), press + by);
    QCOMPARE(FWindow->pos(), drags ? start + by : start);
    // Positions are relative to the window. Once that has moved by 40, 30, the point press is the
    // same place on the screen as press + by was before, so the release adds no further movement.
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, press);
    QCOMPARE(FWindow->pos(), drags ? start + by : start);
    // The drag ended at the release: a later press and move on the grey area moves nothing.
    const QPoint grey(150, 200);
    // Taken again because the window may have been dragged by now. The second gesture is measured
    // from where the first one left it.
    const QPoint before = FWindow->pos();
    QTest::mousePress(handle(), Qt::LeftButton, {}, grey);
    QTest::mouseMove(handle(), grey + by);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, grey + by);
    QCOMPARE(FWindow->pos(), before);
}

void TsuiFormTest::buttonsAreAccessible_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("closes");
    QTest::newRow("close button") << "Close" << true;
    QTest::newRow("window menu") << "Window menu" << false;
}

void TsuiFormTest::buttonsAreAccessible()
{
    QFETCH(QString, name);
    QFETCH(bool, closes);
    QVERIFY(showActive());
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(FForm);
    QVERIFY(form != nullptr);
    QCOMPARE(form->text(QAccessible::Name), "Quindle v1.0");
    QAccessibleInterface* button = nullptr;
    for (int i = 0; i < form->childCount(); ++i) {
        // Children are matched by name and not by index, so other widgets in the form, such as the
        // control made in init, do not disturb the search.
        if (form->child(i)->text(QAccessible::Name) == name)
            button = form->child(i);
    }
    QVERIFY(button != nullptr);
    QCOMPARE(button->role(), QAccessible::PushButton);
    // The title bar's buttons must stay out of the keyboard focus, which belongs to the window's
    // own controls.
    QVERIFY(!button->state().focusable);
    // Presses the button as assistive software would, without any pointer event. The outcome is
    // awaited with QTRY since it may follow after the call has returned.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    if (closes)
        QTRY_VERIFY(!FWindow->isVisible());
    else
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
}

QTEST_MAIN(TsuiFormTest)
#include "tsuiform_test.moc"
