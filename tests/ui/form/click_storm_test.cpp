// Ten thousand random clicks on the window, sent through its window handle as the window
// system would send them: on the tiles and between them, single and double, on Start/Reset,
// the link, the banner and the title bar, with now and then a board one click from the win.
// Whatever the order, the board keeps sixteen distinct cells and the screen shows every tile
// where its cell says.
#include "game/puzzle.h"
#include "ui/controls/tpanel.h"
#include "ui/form/unit1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <random>
#include <set>
#include <utility>

namespace {

constexpr int Clicks = 10000;
// One game in this many clicks starts one slide from the win, so the win message opens
// during the storm too.
constexpr int NearWinEvery = 400;

const QRgb Navy = qRgb(0x00, 0x00, 0x80);

// Where clicks land, in the window's coordinates. The title bar's icon and close button are
// left out: clicks there close the window.
const QRect Board(8, 56, 289, 265);
const QRect StartButton(8, 352, 130, 25);
const QRect Link(192, 390, 115, 13);
const QRect Banner(0, 402, 309, 132);
const QRect TitleBar(30, 0, 250, 29);

QPoint RandomPointIn(const QRect& area, std::mt19937& random)
{
    std::uniform_int_distribution<int> x(area.left(), area.right());
    std::uniform_int_distribution<int> y(area.top(), area.bottom());
    return {x(random), y(random)};
}

} // namespace

class ClickStormTest : public QObject {
    Q_OBJECT

public slots:
    void openUrl(const QUrl&) { ++FOpened; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void boardAndScreenAgreeAfterTheStorm();

private:
    QWindow* handle() const { return FWindow->windowHandle(); }
    TPanel* tile(int n) const { return FWindow->findChild<TPanel*>(QStringLiteral("Panel%1").arg(n)); }
    void closeWinMessages();
    void setUpNearWin() const;
    void verifyBoardAndScreen() const;

    std::unique_ptr<TForm1> FWindow;
    QPoint FPlace;
    int FOpened = 0;
    int FWins = 0;
};

void ClickStormTest::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quindle"));
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    FWindow = std::make_unique<TForm1>();
    FWindow->FormCreate();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FPlace = FWindow->pos();
}

void ClickStormTest::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// The win message is modal: a click that wins returns only once it is closed, so a timer
// closes it as a player would.
void ClickStormTest::closeWinMessages()
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++FWins;
            box->accept();
        }
    });
    poll->start(1);
}

// The sorted board with tile 12 slid down into the corner: clicking 12 wins.
void ClickStormTest::setUpNearWin() const
{
    puzzle::ResetBoard();
    puzzle::TrySlide(12);
    for (int n = 1; n <= puzzle::TileCount; ++n)
        FWindow->PlaceTile(n);
    puzzle::Playing = true;
    puzzle::WaitingFirstClick = true;
}

void ClickStormTest::verifyBoardAndScreen() const
{
    std::set<std::pair<int, int>> cells;
    for (const puzzle::TPoint& cell : puzzle::Positions) {
        QVERIFY(cell.X >= 1 && cell.X <= 4 && cell.Y >= 1 && cell.Y <= 4);
        cells.emplace(cell.X, cell.Y);
    }
    QCOMPARE(cells.size(), std::size_t{16});

    const QImage screen = FWindow->grab().toImage();
    const qreal scale = FWindow->devicePixelRatio();
    const auto shows = [&](int x, int y) { return screen.pixel(QPoint(x, y) * scale) == Navy; };
    for (int n = 0; n <= puzzle::TileCount; ++n) {
        const puzzle::TPoint cell = puzzle::Positions.at(static_cast<std::size_t>(n));
        const QPoint place((cell.X - 1) * 66 + 4, (cell.Y - 1) * 61 + 3);
        // Near the cell's top-left corner, clear of the digits.
        const QPoint corner = Board.topLeft() + place + QPoint(8, 8);
        if (n == 0) {
            QVERIFY2(!shows(corner.x(), corner.y()), "the gap shows a tile");
            continue;
        }
        const TPanel* panel = tile(n);
        QCOMPARE(panel->geometry(), QRect(place, QSize(60, 55)));
        QVERIFY(panel->isVisible());
        QVERIFY2(shows(corner.x(), corner.y()),
            qPrintable(QStringLiteral("tile %1 is not drawn in its cell").arg(n)));
    }
}

void ClickStormTest::boardAndScreenAgreeAfterTheStorm()
{
    closeWinMessages();
    std::mt19937 random(20261221);
    std::discrete_distribution<int> target({80, 6, 5, 3, 3, 3});
    std::bernoulli_distribution doubleClick(0.1);
    for (int i = 0; i < Clicks; ++i) {
        if (i % NearWinEvery == NearWinEvery / 2)
            setUpNearWin();
        QPoint at;
        switch (target(random)) {
        case 0:
            at = RandomPointIn(Board, random);
            break;
        case 1:
            at = tile(12)->mapTo(FWindow.get(), tile(12)->rect().center());
            break;
        case 2:
            at = RandomPointIn(StartButton, random);
            break;
        case 3:
            at = RandomPointIn(Link, random);
            break;
        case 4:
            at = RandomPointIn(Banner, random);
            break;
        default:
            at = RandomPointIn(TitleBar, random);
            break;
        }
        if (doubleClick(random))
            QTest::mouseDClick(handle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(handle(), Qt::LeftButton, {}, at);
        if (i % 1000 == 999)
            verifyBoardAndScreen();
    }
    verifyBoardAndScreen();
    QCOMPARE(FWindow->findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Reset"));
    QVERIFY2(FWins > 0, "the storm never won a game");
    QVERIFY(FOpened > 0);
    // Clicks on the title bar that do not drag leave the window where it was.
    QCOMPARE(FWindow->pos(), FPlace);
    qInfo("%d clicks, %d games won, home page opened %d times", Clicks, FWins, FOpened);
}

QTEST_MAIN(ClickStormTest)
#include "click_storm_test.moc"
