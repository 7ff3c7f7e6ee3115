#include "ui/form/unit1.h"

#include "game/puzzle.h"
#include "settings.h"
#include "ui/access/atspitext.h"
#include "ui/access/boardtexts.h"
#include "ui/access/serveaccessible.h"
#include "ui/access/tannouncer.h"
#include "ui/access/tboardaccessible.h"
#include "ui/access/tclickfilter.h"
#include "ui/controls/boardplaces.h"
#include "ui/controls/modality.h"
#include "ui/controls/tpanel.h"
#include "ui/controls/typeface.h"
#include "ui/form/firstplace.h"
#include "ui/form/puzzleoutside.h"
#include "ui/form/twindowaccessible.h"
#include "ui/pictures/banner.h"
#include "ui/pictures/pngpicture.h"
#include "ui_unit1.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

// The black line the skin draws round the window.
constexpr int FrameWidth = 1;

// Tells screen readers where the tile stands and whether it can move. Only a change is sent:
// a screen reader flooded with events drops them, the next announcement among them.
void Describe(TPanel* tile)
{
    const QString description = boardtexts::TileDescription(tile->Tag());
    if (tile->accessibleDescription() != description)
        tile->setAccessibleDescription(description);
}

void DescribeTiles(const QWidget* area)
{
    for (TPanel* tile : area->findChildren<TPanel*>())
        Describe(tile);
}

void Announce(const QWidget* window, const QString& text)
{
    window->findChild<TAnnouncer*>(QString(), Qt::FindDirectChildrenOnly)->Say(text);
}

// The window is a frame to screen readers, which announce such a window by its title when it
// comes forward.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object)
{
    auto* window = qobject_cast<TForm1*>(object);
    if (className != QLatin1String("TForm1") || window == nullptr)
        return nullptr;
    return new TWindowAccessible(window);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
{
    // Before the first interface is asked for, which naming a control or setting the title
    // does; each is known by its class, so its interface is right from the start.
    QAccessible::installFactory(&WindowAccessible);
    ServeAccessible();
    ui->setupUi(this);

    setWindowTitle(QGuiApplication::applicationDisplayName());
    setFixedSize(size());
    setGeometry(FirstPlace(size(), screen()->geometry(), screen()->availableGeometry()));
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    for (TPanel* tile : ui->JvPanel1->findChildren<TPanel*>()) {
        connect(
            new TClickFilter(tile, QAccessible::Button), &TClickFilter::Clicked, this, &TForm1::Panel15Click);
    }
    connect(
        new TClickFilter(ui->Label1, QAccessible::Link), &TClickFilter::Clicked, this, &TForm1::Label1Click);
    connect(
        new TClickFilter(ui->Image1, QAccessible::Link), &TClickFilter::Clicked, this, &TForm1::Image1Click);
    SendTextChanges();
    new TAnnouncer(this);
    puzzle::Serve(WindowOutside(this));
}

TForm1::~TForm1()
{
    puzzle::Serve({});
}

void TForm1::showEvent(QShowEvent*)
{
    // Sent before the window is mapped, so its first frame has all; a copy that hands over to
    // the running one never gets here, nor spends the time.
    if (FPrepared)
        return;
    FPrepared = true;
    // Loading the face reads the whole font configuration.
    setFont(WindowFont());
    // Labels take the width of their text, as they did where the form was drawn. Another face
    // in place of a missing Tahoma may run wider: such a text is set smaller until it stands
    // inside the window's frame.
    for (QLabel* label : {ui->Label1, ui->Label2, ui->Label3}) {
        const int room = width() - FrameWidth - label->x();
        QFont font = label->font();
        while (label->sizeHint().width() > room && font.pixelSize() > 1) {
            font.setPixelSize(font.pixelSize() - 1);
            label->setFont(font);
        }
        label->resize(label->sizeHint().width(), label->height());
    }

    int ratio = 1;
    QFile banner(PictureFile(QStringLiteral(":/pictures/banner.jpg"), &ratio));
    ShowBanner(ui->Image1, banner.open(QIODevice::ReadOnly) ? banner.readAll() : QByteArray(), ratio);
}

void TForm1::FormCreate()
{
    puzzle::InitGame();
    DescribeTiles(ui->JvPanel1);
}

void TForm1::PlaceTile(int n)
{
    const QString name = QStringLiteral("Panel") + QString::number(n);
    const QList<QWidget*> components = findChildren<QWidget*>();
    auto* tile = qobject_cast<TPanel*>(
        *std::find_if(components.begin(), components.end(), [&](const QWidget* component) {
            return component->objectName().compare(name, Qt::CaseInsensitive) == 0;
        }));
    const puzzle::TPoint cell = puzzle::Positions.at(static_cast<std::size_t>(n));
    tile->move(boardplaces::PlaceOf(cell));
    // The others' mobility is told once the press or the mix is done.
    Describe(tile);
    TBoardAccessible::TileMoved(tile);
}

void TForm1::Button1Click()
{
    if (BlockedByModal(this))
        return;
    ui->Button1->setText(QStringLiteral("Reset"));
    puzzle::ShuffleTiles();
    DescribeTiles(ui->JvPanel1);
    Announce(this, boardtexts::MixedText());
}

void TForm1::Button2Click()
{
    if (BlockedByModal(this))
        return;
    QCoreApplication::quit();
}

void TForm1::Panel15Click(QObject* Sender)
{
    const int n = qobject_cast<TPanel*>(Sender)->Tag();
    // Said before the move, which may open the win message.
    Announce(this, boardtexts::PressText(n));
    puzzle::ClickTile(n);
    // A won game leaves no tile that can move.
    DescribeTiles(ui->JvPanel1);
}

void TForm1::Label1Click()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUINDLE_HOME_PAGE)));
}

void TForm1::Image1Click()
{
    Label1Click();
}
