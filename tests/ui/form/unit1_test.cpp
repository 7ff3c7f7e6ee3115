// The game's window as start-up makes it, driven through its window handle as the window
// system would drive it. Pixels are read back from what the window last drew.
#include "game/puzzle.h"
#include "settings.h"
#include "tests/support/devicepixels.h"
#include "tests/support/solver.h"
#include "ui/controls/tpanel.h"
#include "ui/form/unit1.h"
#include "ui/pictures/banner.h"
#include "ui/skin/tsuiform.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QColor Grey(0xE8, 0xE8, 0xE8);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Black(0x00, 0x00, 0x00);
const QString HomePage = QStringLiteral(QUINDLE_HOME_PAGE);

// The place of tile n's cell on the board, relative to the tiles' container.
QPoint cellPlace(int n)
{
    // Positions is indexed by the tile's own number, and its cells count from 1. Neighbouring
    // cells lie 66 apart across and 61 down: cell (3, 2) gives 2 * 66 + 4 = 136 and 1 * 61 + 3 =
    // 64.
    const puzzle::TPoint cell = puzzle::Positions.at(static_cast<std::size_t>(n));
    return {(cell.X - 1) * 66 + 4, (cell.Y - 1) * 61 + 3};
}

// Records the Start button's caption at the first move of any tile.
class MoveWatcher : public QObject {
public:
    // The button is borrowed, not owned, and must live as long as moves can still reach this
    // filter.
    explicit MoveWatcher(const QPushButton* button)
        : FButton(button)
    {
    }
    QString captionAtFirstMove;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An empty caption stands for "no move seen yet", so later moves leave the first reading
        // alone. The text is read during the move itself, which is what tells the order of the two
        // changes.
        if (event->type() == QEvent::Move && captionAtFirstMove.isEmpty())
            captionAtFirstMove = FButton->text();
        // False passes the event on, so the tile still handles its own move.
        return false;
    }

private:
    const QPushButton* FButton;
};

} // namespace

// Each test gets a window of its own from init(), but the board lives in namespace puzzle, outside
// the window. A test that depends on a certain order of tiles sets it with startFrom() or by
// writing to the board.
class TForm1Test : public QObject {
    Q_OBJECT

public slots:
    // QDesktopServices calls this slot by its name through the meta-object, so the name must match
    // the string in initTestCase(). It is public because Qt Test runs private slots as tests.
    void openUrl(const QUrl& url) { FOpened.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void windowIsFixedOnTop();
    void windowIsCentredWithinReach();
    void drawsGreyFrameTilesAndBanner_data();
    void drawsGreyFrameTilesAndBanner();
    void drawsBannerAndTextAtEveryScale();
    void textsUseTahomaAndFitTheirBoxes();
    void textsAreWholeOnTheDisplay();
    void textStandsInItsCell_data();
    void textStandsInItsCell();
    void linkIsBlueTextIsBlack();
    void startBecomesResetBeforeTilesMove();
    void startMixesAndPlacesEveryTile();
    void placeTileFollowsTheBoard();
    void tileClicks_data();
    void tileClicks();
    void winMessage();
    void linkAndBannerOpenTheHomePage_data();
    void linkAndBannerOpenTheHomePage();
    void keyboardReachesOnlyTheButtons();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void otherKeysChangeNothing_data();
    void otherKeysChangeNothing();
    void controlsAreAccessible_data();
    void controlsAreAccessible();
    void tilesArePressedThroughAccessibility();
    void tilesTellTheirCells_data();
    void tilesTellTheirCells();
    void windowIsAFrame();
    void nothingActsUnderTheWinBox_data();
    void nothingActsUnderTheWinBox();
    void clockAfterPressesUnderTheWinBox();
    void exitEndsTheEventLoop();
    void badBannerLeavesTheRestWorking();

private:
    // The handle exists once the window has been created for the display, which show() in init()
    // brings about.
    QWindow* handle() const { return FWindow->windowHandle(); }
    qreal scale() const { return FWindow->devicePixelRatio(); }
    // The lookup needs both the object name and the type T to match. A miss ends the whole run
    // through qFatal, so callers use the result without a null check.
    template <typename T> T* component(const QString& name) const
    {
        auto* found = FWindow->findChild<T*>(name);
        if (found == nullptr)
            qFatal("no component %s", qPrintable(name));
        return found;
    }
    TPanel* tile(int n) const { return component<TPanel>(QStringLiteral("Panel%1").arg(n)); }
    // Where a control's centre stands in the window.
    QPoint centreOf(const QWidget* control) const
    {
        return control->mapTo(FWindow.get(), control->rect().center());
    }
    void click(const QWidget* control) const
    {
        // The click goes to the window's handle, not to the control: Qt itself finds the widget at
        // that point and holds the click back while a modal box blocks the window. A click sent to
        // the control would skip both.
        QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(control));
    }
    // Sets the board and places every tile, with a game open.
    void startFrom(const QList<int>& slidesFromSorted) const;
    // Runs inspect on the modal box as soon as it is open.
    static void whenModal(const std::function<void(QMessageBox*)>& inspect);

    std::unique_ptr<TForm1> FWindow;
    // The addresses openUrl() has received since init(), in their order of arrival.
    QList<QUrl> FOpened;
};

void TForm1Test::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quindle"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quindle"));
    // From here on an https address that is opened arrives in openUrl() instead of starting a
    // browser. Other schemes are not caught.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
}

void TForm1Test::cleanupTestCase()
{
    // Qt keeps a pointer to this object as the handler, so it is withdrawn before the object goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// Qt Test calls this before each test function and, for those with data, before each row, so no
// row sees the captions or tile places of the one before.
void TForm1Test::init()
{
    FWindow = std::make_unique<TForm1>();
    FWindow->FormCreate();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    // The list belongs to the test object, which outlives the window, so addresses opened in an
    // earlier row would still be in it.
    FOpened.clear();
}

void TForm1Test::cleanup()
{
    FWindow.reset();
}

void TForm1Test::startFrom(const QList<int>& slidesFromSorted) const
{
    // The slides start from the sorted board with the gap at (4, 4), so a tile in the list must be
    // beside the gap when its turn comes. {12, 11}: 12 goes down from (4, 3), then 11 goes right
    // from (3, 3), which leaves the gap at (3, 3).
    puzzle::ResetBoard();
    for (const int n : slidesFromSorted)
        puzzle::TrySlide(n);
    // The slides change the board; the panels follow when PlaceTile() is called for them.
    for (int n = 1; n <= puzzle::TileCount; ++n)
        FWindow->PlaceTile(n);
    // The game is opened without pressing Start, which would mix the tiles. The button's caption
    // therefore stays "Start".
    puzzle::Playing = true;
}

void TForm1Test::whenModal(const std::function<void(QMessageBox*)>& inspect)
{
    // The click that opens the box does not return until the box closes, so this must be called
    // before that click. The timer then fires inside the box's own event loop. What inspect
    // captures by reference must still exist at that time.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect] {
        // The cast gives null both when no modal widget is open and when it is of another type;
        // the timer then simply tries again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            // Stopped before inspect runs, because inspect may run an event loop of its own while
            // it waits for a click; a further tick there would call it a second time.
            // deleteLater() keeps the timer, and this lambda with it, alive until inspect has
            // returned.
            poll->stop();
            inspect(box);
        }
    });
    poll->start(10);
}

void TForm1Test::controlsStandAtTheirPlaces_data()
{
    // The row's tag is the control's object name, which the test reads back with currentDataTag().
    // The place is relative to the parent named here.
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");

    QTest::newRow("suiForm1") << "Form1" << QRect(0, 0, 309, 534);
    QTest::newRow("Bevel1") << "suiForm1" << QRect(7, 320, 267, 2);
    // The labels take the width of their text in Wine's Tahoma.
    QTest::newRow("Label1") << "suiForm1" << QRect(192, 390, 116, 13);
    QTest::newRow("Label2") << "suiForm1" << QRect(24, 328, 144, 13);
    QTest::newRow("Label3") << "suiForm1" << QRect(16, 33, 198, 13);
    QTest::newRow("Image1") << "suiForm1" << QRect(0, 402, 309, 132);
    QTest::newRow("Button1") << "suiForm1" << QRect(8, 352, 130, 25);
    QTest::newRow("Button2") << "suiForm1" << QRect(152, 352, 127, 25);
    QTest::newRow("JvPanel1") << "suiForm1" << QRect(8, 56, 289, 265);
    for (int n = 1; n <= puzzle::TileCount; ++n) {
        const QByteArray name = "Panel" + QByteArray::number(n);
        // The sorted order, four tiles to a row: tile 15 has column 14 % 4 = 2 and row 14 / 4 = 3,
        // so it stands at 136, 186. Tiles of 60 x 55 leave six pixels between neighbours both
        // ways.
        QTest::newRow(name) << "JvPanel1" << QRect((n - 1) % 4 * 66 + 4, (n - 1) / 4 * 61 + 3, 60, 55);
    }
}

void TForm1Test::controlsStandAtTheirPlaces()
{
    QFETCH(QString, parent);
    QFETCH(QRect, place);

    const auto* control = component<QWidget>(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), place);
    // True only if the parents are shown as well.
    QVERIFY(control->isVisible());
}

void TForm1Test::windowIsFixedOnTop()
{
    QCOMPARE(FWindow->objectName(), QStringLiteral("Form1"));
    QCOMPARE(FWindow->size(), QSize(309, 534));
    // Equal limits are what keep the window from being resized.
    QCOMPARE(FWindow->minimumSize(), FWindow->maximumSize());
    QVERIFY(FWindow->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(FWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Quindle"));
    QCOMPARE(component<TsuiForm>(QStringLiteral("suiForm1"))->Caption(), QStringLiteral("Quindle v1.0"));
}

void TForm1Test::windowIsCentredWithinReach()
{
    // A window taller than the screen keeps its title bar on it.
    const QRect screen = FWindow->screen()->geometry();
    const QRect place = FWindow->geometry();
    // Only the strip of the title bar has to lie in the free area, since the window as a whole may
    // be taller than that.
    QVERIFY(FWindow->screen()->availableGeometry().contains(
        QRect(place.topLeft(), QSize(place.width(), TsuiForm::TitleBarHeight))));
    // QRect::center() works in whole pixels, so a centred window can differ from the screen's
    // centre by one.
    QVERIFY(qAbs(place.center().x() - screen.center().x()) <= 1);
    if (place.height() <= screen.height())
        QVERIFY(qAbs(place.center().y() - screen.center().y()) <= 1);
    else
        QCOMPARE(place.top(), screen.top());
}

void TForm1Test::drawsGreyFrameTilesAndBanner_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("color");

    QTest::newRow("client area") << QPoint(250, 50) << Grey;
    // The tiles' container begins at 8, 56. The first column of tiles ends at x 8 + 4 + 60 = 72
    // and the next begins at 8 + 70 = 78, so x 74 lies in the gap between them.
    QTest::newRow("between the tiles") << QPoint(8 + 66, 56 + 30) << Grey;
    QTest::newRow("below the tiles") << QPoint(200, 335) << Grey;
    QTest::newRow("left frame") << QPoint(0, 200) << Black;
    // The window is 309 wide, so 308 is its last column.
    QTest::newRow("right frame") << QPoint(308, 200) << Black;
    // Tile 15 stands at 136, 186 in the container. The point is 55 across and 50 down in its 60 x
    // 55 face, near the corner and away from the number.
    QTest::newRow("tile face, last tile") << QPoint(8 + 136 + 55, 56 + 186 + 50) << Navy;
    // The bevel covers x 7 to 273 and y 320 to 321, so this is the first pixel past its right end.
    // Row 321 is also the first one below the tiles' container, which ends at 320.
    QTest::newRow("right of the bevel") << QPoint(274, 321) << Grey;
}

void TForm1Test::drawsGreyFrameTilesAndBanner()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, color);

    const QImage shot = FWindow->grab().toImage();
    // Every device pixel of the logical pixel, so that edges stay sharp at any scale.
    const QRect device = devicePixels(QRect(at, QSize(1, 1)), scale());
    // With an empty rectangle the loops below would compare nothing and the row would pass.
    QVERIFY(!device.isEmpty());
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            QCOMPARE(shot.pixelColor(x, y).rgb(), color.rgb());
    }
}

void TForm1Test::drawsBannerAndTextAtEveryScale()
{
    const QImage shot = FWindow->grab().toImage();
    // The picture is measured in device pixels. At scale 1.5 the width is 463.5, which toSize()
    // rounds to 464, and the height is 801.
    QCOMPARE(shot.size(), (QSizeF(309, 534) * scale()).toSize());

    const auto at = [this](int x, int y) { return devicePixels(QRect(x, y, 1, 1), scale()); };

    // The banner is drawn at full size from the left edge; its last four columns are cut.
    // Above scale 1 it is the picture drawn for scale 2. Qt's own JPEG reader, not the
    // program's, tells what the picture holds.
    const int ratio = scale() > 1 ? 2 : 1;
    const QImage banner(
        ratio == 1 ? QStringLiteral(":/pictures/banner.jpg") : QStringLiteral(":/pictures/banner@2x.jpg"),
        "JPEG");
    QCOMPARE(banner.size(), QSize(313, 132) * ratio);
    // The two readers may round a little differently; between whole scales the picture is
    // resampled too.
    const int tolerance = isWholeScale(scale()) ? 4 : 12;
    // The points are logical places in the banner, whose label begins at y 402. Columns 1 and 307
    // keep clear of the black frame at 0 and 308, and so of the columns cut off on the right.
    for (const QPoint p : {QPoint(1, 0), QPoint(1, 130), QPoint(150, 60), QPoint(307, 70)}) {
        // The same point is looked up in two ways. At scale 2, point 150, 60 is pixel 300, 120 of
        // the large picture and pixel 300, 924 of the window, as (402 + 60) * 2 = 924.
        QVERIFY(isNear(shot.pixel(at(p.x(), 402 + p.y()).topLeft()), banner.pixel(p * ratio), tolerance));
    }

    // Text drawn for the screen's own pixels has detail finer than a logical pixel.
    if (scale() < 2)
        return;
    const int s = qRound(scale());
    const QRect heading = component<QLabel>(QStringLiteral("Label3"))->geometry();
    int finer = 0;
    for (int y = heading.top(); y <= heading.bottom(); ++y) {
        for (int x = heading.left(); x <= heading.right(); ++x) {
            const QRgb corner = shot.pixel(x * s, y * s);
            // Compares two diagonal neighbours inside one logical pixel. Text drawn at scale 1 and
            // then enlarged to whole blocks would have them equal everywhere and leave the count
            // at 0.
            finer += shot.pixel(x * s + 1, y * s + 1) != corner ? 1 : 0;
        }
    }
    QVERIFY2(finer > 50, qPrintable(QStringLiteral("only %1 logical pixels show finer detail").arg(finer)));
}

void TForm1Test::textsUseTahomaAndFitTheirBoxes()
{
    for (const QString& name :
        {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3")}) {
        const auto* label = component<QLabel>(name);
        // QFontInfo tells the face Qt really found; the label's own font() would repeat the name
        // asked for even if another face had taken its place.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(label->font().pixelSize(), 11);
        // The rectangle is measured from the baseline, so its top is negative. Moving it down by
        // the ascent brings it into the label's own coordinates, where it can be compared with
        // rect().
        const QRect ink = label->fontMetrics().boundingRect(label->text());
        QVERIFY2(label->rect().contains(ink.translated(0, label->fontMetrics().ascent())),
            qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5")
                           .arg(name)
                           .arg(ink.x())
                           .arg(ink.y())
                           .arg(ink.width())
                           .arg(ink.height())));
    }
    QVERIFY(component<QLabel>(QStringLiteral("Label1"))->font().underline());
    for (const QString& name : {QStringLiteral("Button1"), QStringLiteral("Button2")}) {
        const auto* button = component<QPushButton>(name);
        QCOMPARE(QFontInfo(button->font()).family(), QStringLiteral("Tahoma"));
        // Reset is the longer of Button1's captions.
        QVERIFY(button->fontMetrics().horizontalAdvance(QStringLiteral("Reset")) < button->width() - 8);
    }
}

void TForm1Test::textsAreWholeOnTheDisplay()
{
    // Glyphs drawn for the display's own pixels may run wider than the logical measures say:
    // each label, given room to spare, draws its ink inside its own box, and the box stays
    // inside the frame's line.
    for (const QString& name :
        {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3")}) {
        auto* label = component<QLabel>(name);
        const QSize size = label->size();
        // The window of 309 x 534 without the one-pixel line around it.
        QVERIFY2(QRect(1, 1, 307, 532).contains(label->geometry()), qPrintable(name));
        // Without the spare width, ink running past the label's edge would be clipped and the
        // check could not see it. The old size is kept and set again straight after the grab.
        label->resize(size + QSize(40, 0));
        const QImage image = label->grab().toImage();
        label->resize(size);
        // The bottom right corner lies in the spare room, where no ink is expected, so its colour
        // is taken as the background. Any pixel that differs from it, however faintly, counts as
        // ink.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        // A null rectangle united with a pixel gives just that pixel, so this grows into the
        // bounds of the ink.
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        // The label is grabbed alone, so the box begins at 0, 0. Its bottom is then rounded
        // outwards: 13 rows at scale 1.25 are 16.25 device rows, which makes 17, the last being
        // row 16.
        QRect box = devicePixels(QRect(QPoint(0, 0), size), scale());
        // The cell's last row holds the descenders, whose feet may share a device row with
        // what lies below.
        box.setBottom(static_cast<int>(std::ceil(size.height() * scale())) - 1);
        QVERIFY2(box.contains(ink),
            qPrintable(QStringLiteral("%1: ink to %2,%3, box to %4,%5")
                           .arg(name)
                           .arg(ink.right())
                           .arg(ink.bottom())
                           .arg(box.right())
                           .arg(box.bottom())));
    }
}

// Light text stands on a dark ground, as on the tiles and in the title bar; dark text stands on a
// light one.
enum class Ink { Light, Dark };
// Needed for the type to be the column of a data table.
Q_DECLARE_METATYPE(Ink)

void TForm1Test::textStandsInItsCell_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<Ink>("ink");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    // Where the first and last rows of ink stand in the window. A line's cell is its face's
    // ascent plus descent for the screen: 11 + 2 pixels at 11 pixels, 45 + 9 at 45. Tiles
    // (inside their edge), buttons and the caption (in the title bar's row of buttons) centre
    // the cell, labels top it. The texts looked at sit on the baseline; only the link's
    // underline runs below it.
    QTest::newRow("tile") << QRect(8 + 4 + 1, 56 + 3 + 1, 58, 53) << Ink::Light << 59 + 13 << 59 + 45;
    // The cell begins at 328. Its ascent of 11 makes row 10 the last one above the baseline; the
    // tall letters begin at row 3.
    QTest::newRow("label") << QRect(24, 328, 144, 13) << Ink::Dark << 328 + 3 << 328 + 10;
    // The underline takes row 11, one below the baseline's last row of letters. The box is 12
    // high, one less than the label.
    QTest::newRow("link, underlined on the baseline")
        << QRect(192, 390, 116, 12) << Ink::Dark << 390 + 3 << 390 + 11;
    // The cell of 13 is centred in the button's 25 rows, so it begins at 6: the ink runs from 6 +
    // 3 = 9 to 6 + 10 = 16. In the caption's 19 rows the cell begins at 3, which gives 6 and 13 in
    // the same way.
    QTest::newRow("button") << QRect(8 + 2, 352 + 2, 126, 21) << Ink::Dark << 352 + 9 << 352 + 16;
    // The caption's "in", clear of the Q's tail and of round feet.
    QTest::newRow("caption") << QRect(41, 2, 10, 19) << Ink::Light << 2 + 6 << 2 + 13;
}

void TForm1Test::textStandsInItsCell()
{
    QFETCH(QRect, box);
    QFETCH(Ink, ink);
    QFETCH(int, top);
    QFETCH(int, bottom);

    // The rows all look at the window in its active state, so it has to be active before the grab.
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    const QImage shot = FWindow->grab().toImage();
    const qreal s = scale();
    // Smoothed edges count as ink from about halfway to the full colour: 127 is half of white, and
    // 0x74 is half of the window's grey 0xE8. For light ink the weakest channel decides, so the
    // navy of a tile does not count.
    const auto inked = [ink](QRgb c) {
        return ink == Ink::Light ? qMin(qMin(qRed(c), qGreen(c)), qBlue(c)) > 127 : qGray(c) < 0x74;
    };
    const QRect device = devicePixels(box, s);
    // Stays -1 if no ink is found, which is far enough from the expected rows to fail both checks.
    int first = -1;
    int last = -1;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (inked(shot.pixel(x, y))) {
                // The first row with ink is kept, while the last is overwritten by each later one.
                // One inked pixel settles a row, so the rest of it is skipped.
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    // Smoothed tops may begin half a pixel higher, a whole one between whole scales; at whole
    // scales the baseline is sharp, and between them it may fall inside a device pixel.
    QVERIFY2(qAbs(first - top * s) <= (isWholeScale(s) ? s / 2 : s),
        qPrintable(QStringLiteral("first ink row %1").arg(first / s)));
    // The expected row is the last device row of the logical one. For the label at scale 2, row
    // 338 covers 676 and 677, and (338 + 1) * 2 - 1 = 677.
    QVERIFY2(qAbs(last - ((bottom + 1) * s - 1)) <= (isWholeScale(s) ? 0 : 1),
        qPrintable(QStringLiteral("last ink row %1").arg(last / s)));
}

void TForm1Test::linkIsBlueTextIsBlack()
{
    const QImage shot = FWindow->grab().toImage();
    // colours NAME: the set of colours drawn in a label's box.
    const auto colours = [&](const QString& name) {
        const QRect box = devicePixels(component<QLabel>(name)->geometry(), scale());
        // The alpha byte is masked off before a colour goes in, so the colours can be compared
        // with plain values such as 0x0000FF.
        QSet<QRgb> found;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                found.insert(shot.pixel(x, y) & RGB_MASK);
        }
        return found;
    };
    // The underline is drawn in the plain colour.
    QVERIFY(colours(QStringLiteral("Label1")).contains(0x0000FF));
    for (const QString& name : {QStringLiteral("Label2"), QStringLiteral("Label3")}) {
        const QSet<QRgb> found = colours(name);
        // Smoothing gives many shades between the text and its ground, so it is enough that one
        // pixel is nearly black.
        QVERIFY2(
            std::any_of(found.begin(), found.end(), [](QRgb c) { return qGray(c) < 64; }), qPrintable(name));
        // Black text smoothed onto grey has equal red and blue in every pixel. A single bluish
        // shade would fail this.
        QVERIFY2(std::all_of(found.begin(), found.end(), [](QRgb c) { return qRed(c) == qBlue(c); }),
            qPrintable(name));
    }
}

void TForm1Test::startBecomesResetBeforeTilesMove()
{
    auto* start = component<QPushButton>(QStringLiteral("Button1"));
    QCOMPARE(start->text(), QStringLiteral("Start"));
    MoveWatcher watcher(start);
    // The mix is random, so the tile that moves first is not known beforehand and the filter goes
    // on all of them.
    for (int n = 1; n <= puzzle::TileCount; ++n)
        tile(n)->installEventFilter(&watcher);

    click(start);
    // If no tile had moved, the caption would be empty and this would fail too.
    QCOMPARE(watcher.captionAtFirstMove, QStringLiteral("Reset"));
    QVERIFY(puzzle::Playing);
    // A second press, during a game, must leave the caption as it is.
    click(start);
    QCOMPARE(start->text(), QStringLiteral("Reset"));
}

void TForm1Test::startMixesAndPlacesEveryTile()
{
    auto* start = component<QPushButton>(QStringLiteral("Button1"));
    // The first round starts a game and the next two press the button again as Reset. Several
    // rounds also give the random mix more than one chance to go wrong.
    for (int round = 0; round < 3; ++round) {
        click(start);
        QVERIFY(!puzzle::IsSolved());
        for (int n = 1; n <= puzzle::TileCount; ++n)
            QCOMPARE(tile(n)->pos(), cellPlace(n));
    }
}

void TForm1Test::placeTileFollowsTheBoard()
{
    // Writing to the board moves nothing by itself; PlaceTile() reads the cell and moves the
    // panel. Cell (4, 4) gives 3 * 66 + 4 = 202 and 3 * 61 + 3 = 186.
    puzzle::Positions[15] = {4, 4};
    FWindow->PlaceTile(15);
    QCOMPARE(tile(15)->pos(), QPoint(202, 186));
    // In the sorted order tile 5 has this cell. PlaceTile() goes by the board's entry for the one
    // tile and does not mind the overlap.
    puzzle::Positions[3] = {1, 2};
    FWindow->PlaceTile(3);
    QCOMPARE(tile(3)->pos(), QPoint(4, 64));
    // Nothing else moves.
    QCOMPARE(tile(1)->pos(), QPoint(4, 3));
}

void TForm1Test::tileClicks_data()
{
    QTest::addColumn<bool>("started");

    QTest::newRow("click") << true;
    QTest::newRow("before Start") << false;
}

void TForm1Test::tileClicks()
{
    QFETCH(bool, started);

    // Two slides from sorted: 12 down into the corner, 11 right; the gap is at (3, 3).
    startFrom({12, 11});
    // Set after startFrom(), which opens a game itself.
    puzzle::Playing = started;
    const QPoint atStart = tile(11)->pos();
    click(tile(11));
    // In an open game 11 slides back left to (3, 3), which is 136, 125. Before Start it stays at
    // (4, 3).
    QCOMPARE(tile(11)->pos(), started ? QPoint(136, 125) : atStart);
    QCOMPARE(tile(10)->pos(), QPoint(70, 125));
    // The first click in an open game clears the flag; a click before Start must leave it set.
    QCOMPARE(puzzle::WaitingFirstClick, !started);
}

void TForm1Test::winMessage()
{
    // One slide from sorted: clicking 12 puts it back and wins.
    startFrom({12});
    QString text;
    QList<QFont> fonts;
    // Starts as true, so that the check below fails if the box never opens. The empty text serves
    // the same end.
    bool playing = true;
    QPoint lastTile;
    whenModal([&](QMessageBox* box) {
        // Read while the box is open: the last tile must already have reached its cell, (4, 3),
        // when the player sees the message.
        lastTile = tile(12)->pos();
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            fonts.append(button->font());
        playing = puzzle::Playing;
        // Return presses the box's default button and so closes it.
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Returns only after the box has closed, because the box runs its event loop inside this
    // click. What the lambda has stored can be read from here on.
    click(tile(12));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(
        QRegularExpression(QStringLiteral("^You Won!\nTime: \\d+\\.\\d+ Seconds$")).match(text).hasMatch(),
        qPrintable(text));
    // The box is set in the window's own face.
    QCOMPARE(fonts.size(), 1);
    QCOMPARE(QFontInfo(fonts.constFirst()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(fonts.constFirst().pixelSize(), 11);
    QVERIFY(!playing);
    QCOMPARE(puzzle::StartTicks, 0);
    QCOMPARE(lastTile, QPoint(202, 125));
}

void TForm1Test::linkAndBannerOpenTheHomePage_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("doubleClick");

    QTest::newRow("link") << "Label1" << false;
    QTest::newRow("banner") << "Image1" << false;
    QTest::newRow("link, double-click") << "Label1" << true;
    QTest::newRow("banner, double-click") << "Image1" << true;
}

void TForm1Test::linkAndBannerOpenTheHomePage()
{
    QFETCH(QString, control);
    QFETCH(bool, doubleClick);

    const auto* link = component<QLabel>(control);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    // A double-click contains an ordinary click as its first half. The list below must still hold
    // one address, so the page may not open twice.
    if (doubleClick)
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, centreOf(link));
    else
        click(link);
    QCOMPARE(FOpened, QList<QUrl>{QUrl(HomePage)});
    QCOMPARE(FOpened.constFirst().scheme(), QStringLiteral("https"));
}

void TForm1Test::keyboardReachesOnlyTheButtons()
{
    const QStringList buttons{QStringLiteral("Button1"), QStringLiteral("Button2")};
    // The search goes through the whole tree, so the title bar's own buttons are covered as well.
    for (const QWidget* control : FWindow->findChildren<QWidget*>()) {
        // A hidden control may accept the Tab key by its policy but cannot be reached, so it does
        // not count.
        const bool tabStop = (control->focusPolicy() & Qt::TabFocus) != 0 && control->isVisible();
        QCOMPARE(tabStop, buttons.contains(control->objectName()));
    }
    const auto* start = component<QPushButton>(QStringLiteral("Button1"));
    const auto* exit = component<QPushButton>(QStringLiteral("Button2"));
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QCOMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(handle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), exit);
    // The second Tab has no further control to go to and wraps round to Start.
    QTest::keyClick(handle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), start);
}

void TForm1Test::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    // The main key and the keypad's have different codes, so each button is tried with both.
    for (const char* button : {"Button1", "Button2"}) {
        QTest::addRow("%s, Enter", button) << button << int(Qt::Key_Return);
        QTest::addRow("%s, keypad Enter", button) << button << int(Qt::Key_Enter);
    }
}

void TForm1Test::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);

    auto* focused = component<QPushButton>(button);
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    focused->setFocus();
    QSignalSpy clicks(focused, &QPushButton::clicked);
    // A real keypad Enter arrives with this modifier set, and a handler that compares modifiers
    // would tell the two apart.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(handle(), Qt::Key(key), modifiers);
    // Exactly one: a press handled both by the button and by the window would count twice.
    QCOMPARE(clicks.count(), 1);
    if (button == QStringLiteral("Button1")) {
        QCOMPARE(focused->text(), QStringLiteral("Reset"));
        QVERIFY(puzzle::Playing);
    }
}

void TForm1Test::otherKeysChangeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");

    const std::pair<const char*, Qt::Key> keys[] = {{"1", Qt::Key_1},
        {"5", Qt::Key_5},
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
        {"Esc", Qt::Key_Escape}};
    // Each key is tried with the focus on either button, since a focused button might handle the
    // arrows or Esc itself.
    for (const auto& [name, key] : keys) {
        QTest::addRow("%s on Start", name) << int(key) << "Button1";
        QTest::addRow("%s on Exit", name) << int(key) << "Button2";
    }
}

void TForm1Test::otherKeysChangeNothing()
{
    QFETCH(int, key);
    QFETCH(QString, focus);

    // The gap at (3, 3) has a tile on every side: 7 above, 10 to the left, 11 to the right and 15
    // below. Whichever way an arrow might be taken, there is a tile it could move.
    startFrom({12, 11});
    QList<QPoint> places;
    for (int n = 1; n <= puzzle::TileCount; ++n)
        places.append(tile(n)->pos());
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    component<QPushButton>(focus)->setFocus();
    QSignalSpy starts(component<QPushButton>(QStringLiteral("Button1")), &QPushButton::clicked);
    QSignalSpy exits(component<QPushButton>(QStringLiteral("Button2")), &QPushButton::clicked);

    QTest::keyClick(handle(), Qt::Key(key));
    QCOMPARE(starts.count(), 0);
    QCOMPARE(exits.count(), 0);
    QVERIFY(FWindow->isVisible());
    QVERIFY(puzzle::Playing);
    QVERIFY(puzzle::WaitingFirstClick);
    for (int n = 1; n <= puzzle::TileCount; ++n)
        QCOMPARE(tile(n)->pos(), places.at(n - 1));
    // startFrom() opened the game without the button, so "Start" here shows that no key has
    // pressed it.
    QCOMPARE(component<QPushButton>(QStringLiteral("Button1"))->text(), QStringLiteral("Start"));
}

void TForm1Test::controlsAreAccessible_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("Start") << "Button1" << QAccessible::Button << "Start";
    QTest::newRow("Exit") << "Button2" << QAccessible::Button << "Exit";
    QTest::newRow("link") << "Label1" << QAccessible::Link << "Get more software here";
    QTest::newRow("banner") << "Image1" << QAccessible::Link << "Get more software here";
    QTest::newRow("hint") << "Label2" << QAccessible::StaticText << "Click on the number to move.";
    QTest::newRow("heading") << "Label3" << QAccessible::StaticText
                             << "Train your brain by sorting this numbers!";
    QTest::newRow("tiles") << "JvPanel1" << QAccessible::Client << "Tiles";
    for (int n = 1; n <= puzzle::TileCount; ++n) {
        const QByteArray name = "Panel" + QByteArray::number(n);
        QTest::newRow(name) << QString::fromLatin1(name) << QAccessible::Button << QString::number(n);
    }
}

void TForm1Test::controlsAreAccessible()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    // Qt owns the interface and keeps it in its cache, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(component<QWidget>(control));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // These two roles promise something to press, so they must offer the press action; plain text
    // need not.
    if (role == QAccessible::Button || role == QAccessible::Link) {
        QVERIFY(accessible->actionInterface() != nullptr);
        QVERIFY(
            accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

void TForm1Test::tilesArePressedThroughAccessibility()
{
    startFrom({12});
    // Together with startFrom() this gives the same board as {12, 11}: tile 11 at (4, 3) and the
    // gap to its left.
    puzzle::TrySlide(11);
    FWindow->PlaceTile(11);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tile(11));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is answered first and done from the event loop.
    QCOMPARE(tile(11)->pos(), QPoint(202, 125));
    // Runs the event loop until the tile has arrived or the time is up. A plain comparison would
    // come too early.
    QTRY_COMPARE(tile(11)->pos(), QPoint(136, 125));

    QAccessible::queryAccessibleInterface(component<QLabel>(QStringLiteral("Label1")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(FOpened, QList<QUrl>{QUrl(HomePage)});
}

void TForm1Test::tilesTellTheirCells_data()
{
    QTest::addColumn<QList<int>>("slides");

    // An empty list skips startFrom(), so the descriptions are those the window gave its tiles
    // when it was made.
    QTest::newRow("as made") << QList<int>{};
    // 12, 8 and 4 go down one after another and bring the gap to the top right corner; 3, 2 and 1
    // then go right and bring it to (1, 1).
    QTest::newRow("gap in the first cell") << QList<int>{12, 8, 4, 3, 2, 1};
    // 15 goes right, 11 down, 10 right and 6 down, which leaves the gap at (2, 2).
    QTest::newRow("gap inside") << QList<int>{15, 11, 10, 6};
}

void TForm1Test::tilesTellTheirCells()
{
    QFETCH(QList<int>, slides);
    if (!slides.isEmpty())
        startFrom(slides);

    for (int n = 1; n <= puzzle::TileCount; ++n) {
        const puzzle::TPoint cell = puzzle::Positions.at(static_cast<std::size_t>(n));
        // The row comes first in the text, so Y goes before X: on the sorted board tile 7 tells
        // "row 2, column 3".
        QCOMPARE(QAccessible::queryAccessibleInterface(tile(n))->text(QAccessible::Description),
            QStringLiteral("row %1, column %2").arg(cell.Y).arg(cell.X));
    }
    // One child more than there are tiles.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(component<QWidget>(QStringLiteral("JvPanel1")))->childCount(),
        16);
}

void TForm1Test::windowIsAFrame()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(FWindow.get());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quindle"));
}

// Every way in which the player, by mouse, keyboard or assistive technology, acts on the window.
enum class Path {
    TileByMouse,
    TileByPress,
    StartByMouse,
    StartByPress,
    StartBySpace,
    StartByEnter,
    ExitByPress,
    ExitByEnter,
    LinkByMouse,
    LinkByPress,
    BannerByMouse,
    BannerByPress,
    CloseButtonByPress,
    WindowMenuButtonByPress,
    WindowMenusClose,
    IconDoubleClick,
};
// Lets a path be the column of the data table.
Q_DECLARE_METATYPE(Path)

void TForm1Test::nothingActsUnderTheWinBox_data()
{
    QTest::addColumn<Path>("path");

    QTest::newRow("tile by the mouse") << Path::TileByMouse;
    QTest::newRow("tile pressed by a screen reader") << Path::TileByPress;
    QTest::newRow("Start by the mouse") << Path::StartByMouse;
    QTest::newRow("Start pressed by a screen reader") << Path::StartByPress;
    QTest::newRow("Start by Space") << Path::StartBySpace;
    QTest::newRow("Start by Enter") << Path::StartByEnter;
    QTest::newRow("Exit pressed by a screen reader") << Path::ExitByPress;
    QTest::newRow("Exit by Enter") << Path::ExitByEnter;
    QTest::newRow("link by the mouse") << Path::LinkByMouse;
    QTest::newRow("link pressed by a screen reader") << Path::LinkByPress;
    QTest::newRow("banner by the mouse") << Path::BannerByMouse;
    QTest::newRow("banner pressed by a screen reader") << Path::BannerByPress;
    QTest::newRow("close button pressed by a screen reader") << Path::CloseButtonByPress;
    QTest::newRow("window-menu button pressed by a screen reader") << Path::WindowMenuButtonByPress;
    QTest::newRow("window menu's Close") << Path::WindowMenusClose;
    QTest::newRow("double-click on the icon") << Path::IconDoubleClick;
}

void TForm1Test::nothingActsUnderTheWinBox()
{
    QFETCH(Path, path);

    auto* start = component<QPushButton>(QStringLiteral("Button1"));
    auto* exit = component<QPushButton>(QStringLiteral("Button2"));
    // Title-bar buttons are found by the name they give to assistive technology. A name that
    // matches none ends the run.
    const auto titleButton = [this](const QString& name) {
        for (QAbstractButton* button :
            component<TsuiForm>(QStringLiteral("suiForm1"))->findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == name)
                return button;
        }
        qFatal("no title-bar button %s", qPrintable(name));
    };
    // A screen reader's press: done at once, or, for buttons, once their click has run.
    const auto press = [](QWidget* control) {
        const auto doPress = [control] {
            QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        };
        // A button answers the press at once and sends clicked later, from the event loop. The spy
        // is set up before the press so that the signal cannot be missed.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            doPress();
            // On failure this leaves the lambda, not the test, but the failure is still recorded.
            QVERIFY(clicked.wait());
        } else {
            doPress();
        }
        // Lets whatever the press has queued run now, while the box is still open.
        QCoreApplication::processEvents();
    };

    if (path == Path::WindowMenusClose) {
        // The menu is made when first opened: the player opened it once before the win.
        titleButton(QStringLiteral("Window menu"))->click();
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        // Closed again, so that a menu seen later can only have been opened under the box.
        QApplication::activePopupWidget()->close();
    }
    startFrom({12});
    // These three begin with the values that fail the checks, so the test cannot pass without the
    // box having opened.
    bool boxStayed = false;
    bool windowStayed = false;
    bool menuOpened = true;
    QList<QPoint> places;
    whenModal([&](QMessageBox* box) {
        // As though a game were open under the box: tile 12 stands beside the gap.
        puzzle::Playing = true;
        // Noted after the winning move and before the path is tried, so a difference at the end
        // comes from the path.
        for (int n = 1; n <= puzzle::TileCount; ++n)
            places.append(tile(n)->pos());
        switch (path) {
        case Path::TileByMouse:
            click(tile(12));
            break;
        case Path::TileByPress:
            press(tile(12));
            break;
        case Path::StartByMouse:
            click(start);
            break;
        case Path::StartByPress:
            press(start);
            break;
        case Path::StartBySpace:
            // The key is sent straight to the button, although the box has the focus: the button
            // itself must refuse it, not just be out of reach.
            QTest::keyClick(start, Qt::Key_Space);
            break;
        case Path::StartByEnter:
            QTest::keyClick(start, Qt::Key_Return);
            break;
        case Path::ExitByPress:
            press(exit);
            break;
        case Path::ExitByEnter:
            QTest::keyClick(exit, Qt::Key_Return);
            break;
        case Path::LinkByMouse:
            click(component<QLabel>(QStringLiteral("Label1")));
            break;
        case Path::LinkByPress:
            press(component<QLabel>(QStringLiteral("Label1")));
            break;
        case Path::BannerByMouse:
            click(component<QLabel>(QStringLiteral("Image1")));
            break;
        case Path::BannerByPress:
            press(component<QLabel>(QStringLiteral("Image1")));
            break;
        case Path::CloseButtonByPress:
            press(titleButton(QStringLiteral("Close")));
            break;
        case Path::WindowMenuButtonByPress:
            press(titleButton(QStringLiteral("Window menu")));
            break;
        case Path::WindowMenusClose:
            // The menu's last entry is Close. It is triggered directly, without opening the menu.
            FWindow->findChild<QMenu*>()->actions().constLast()->trigger();
            break;
        case Path::IconDoubleClick: {
            // Two presses straight to the icon, as no window system would send them now.
            QAbstractButton* icon = titleButton(QStringLiteral("Window menu"));
            const QPointF middle(icon->rect().center());
            // The times are set by hand, one millisecond apart, so the two presses count as a
            // double-click however long the test takes between them.
            for (const quint64 time : {quint64(1000), quint64(1001)}) {
                QMouseEvent pressed(QEvent::MouseButtonPress,
                    middle,
                    icon->mapToGlobal(middle),
                    Qt::LeftButton,
                    Qt::LeftButton,
                    Qt::NoModifier);
                pressed.setTimestamp(time);
                QApplication::sendEvent(icon, &pressed);
                QMouseEvent released(QEvent::MouseButtonRelease,
                    middle,
                    icon->mapToGlobal(middle),
                    Qt::LeftButton,
                    Qt::NoButton,
                    Qt::NoModifier);
                released.setTimestamp(time);
                QApplication::sendEvent(icon, &released);
            }
            break;
        }
        }
        QCoreApplication::processEvents();
        // The results are read before the box is closed below, for afterwards the box is gone in
        // any case.
        boxStayed = QApplication::activeModalWidget() == box;
        windowStayed = FWindow->isVisible();
        menuOpened = QApplication::activePopupWidget() != nullptr;
        // Closes the game that was opened for the trial, so the checks see the window as the win
        // left it.
        puzzle::Playing = false;
        box->accept();
    });
    // Inside the event loop, where Exit would end it.
    QTimer::singleShot(0, this, [this] {
        // Blocks until the lambda above has accepted the box, so the loop is not told to end while
        // the box is open.
        click(tile(12));
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    QVERIFY(boxStayed);
    QVERIFY(windowStayed);
    QVERIFY(!menuOpened);
    // Start must not have run: it would have changed the caption to "Reset" and mixed the tiles.
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QVERIFY(FOpened.isEmpty());
    QVERIFY(puzzle::IsSolved());
    for (int n = 1; n <= puzzle::TileCount; ++n)
        QCOMPARE(tile(n)->pos(), places.at(n - 1));
}

void TForm1Test::clockAfterPressesUnderTheWinBox()
{
    // Reset and a tile pressed by a screen reader under the win box, then a game to its end.
    startFrom({12});
    bool startClicked = false;
    whenModal([&](QMessageBox* box) {
        auto* start = component<QPushButton>(QStringLiteral("Button1"));
        QSignalSpy clicked(start, &QPushButton::clicked);
        const auto press = [](QWidget* control) {
            QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        };
        // Start comes first, so that if it did open a game under the box, the press on tile 12
        // would be that game's first move and start its clock.
        press(start);
        // The button's click comes from the event loop, so it is waited for before the tile is
        // pressed. The tile's press has no such signal and is run by processEvents().
        startClicked = clicked.wait();
        press(tile(12));
        QCoreApplication::processEvents();
        box->accept();
    });
    click(tile(12));
    QVERIFY(startClicked);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    QElapsedTimer played;
    // Started before the click on Start, so this span contains the whole game and is the upper
    // limit for the time the box reports.
    played.start();
    click(component<QPushButton>(QStringLiteral("Button1")));
    // The tiles to click, in order, to sort the board as it now stands. The value is missing if no
    // way was found, so it is checked before use.
    const auto clicks = solver::ClicksToSort(puzzle::Positions);
    QVERIFY(clicks.has_value());
    QString text;
    // Must be waiting before the last click, which opens the box and does not return until it is
    // accepted.
    whenModal([&](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    for (const int n : *clicks)
        click(tile(n));
    const qint64 elapsed = played.elapsed();
    const QRegularExpressionMatch time
        = QRegularExpression(QStringLiteral("^You Won!\nTime: (\\d+\\.\\d+) Seconds$")).match(text);
    QVERIFY2(time.hasMatch(), qPrintable(text));
    // The box tells seconds and the timer milliseconds: "1.25" becomes 1250. A clock already
    // running from the presses under the first box would make the reported time too long. The one
    // millisecond allows for rounding.
    QVERIFY2(time.captured(1).toDouble() * 1000 <= elapsed + 1, qPrintable(text));
}

void TForm1Test::exitEndsTheEventLoop()
{
    // Posted for the event loop, because Exit has a loop to end only once exec() is running.
    QTimer::singleShot(0, this, [this] { click(component<QPushButton>(QStringLiteral("Button2"))); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If Exit does nothing, the loop ends after five seconds with 1, so the test fails instead of
    // hanging.
    connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TForm1Test::badBannerLeavesTheRestWorking()
{
    QFile file(QStringLiteral(":/pictures/banner.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray banner = file.readAll();
    // Must come before the call that warns. It also makes the warning a requirement: the test
    // fails if no message with "banner" in it arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("banner")));
    // Half of the file still begins like a proper JPEG and then breaks off, so the reader gets
    // some way before it fails.
    ShowBanner(component<QLabel>(QStringLiteral("Image1")), banner.left(banner.size() / 2));
    // The window must still start a game after the picture has failed.
    click(component<QPushButton>(QStringLiteral("Button1")));
    QVERIFY(puzzle::Playing);
}

// Makes the QApplication that widgets need, then runs the private slots as tests.
QTEST_MAIN(TForm1Test)
#include "unit1_test.moc"
