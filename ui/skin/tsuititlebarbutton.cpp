#include "ui/skin/tsuititlebarbutton.h"

#include "ui/pictures/pngpicture.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TsuiTitleBarButton::TsuiTitleBarButton(const QString& kind, QWidget* parent)
    : QAbstractButton(parent)
    , FKind(kind)
{
    // The keyboard belongs to the window's own buttons.
    setFocusPolicy(Qt::NoFocus);
    // Hover follows the pointer itself, not Qt's enter and leave, which wait while the
    // button is held.
    setMouseTracking(true);
    setIconSize({16, 16});
    resize(sizeHint());
}

void TsuiTitleBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!icon().isNull()) {
        const QRect place(
            QPoint((width() - iconSize().width()) / 2, (height() - iconSize().height()) / 2), iconSize());
        icon().paint(&painter, place);
        return;
    }
    const QPixmap& picture = Picture(isDown() ? 2 : FHovered ? 1 : 0);
    // Between whole display scales the picture is resampled: smoothly, it keeps its lines.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, picture);
}

void TsuiTitleBarButton::mouseMoveEvent(QMouseEvent* event)
{
    SetHovered(hitButton(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void TsuiTitleBarButton::enterEvent(QEnterEvent* event)
{
    SetHovered(hitButton(event->position().toPoint()));
    QAbstractButton::enterEvent(event);
}

void TsuiTitleBarButton::leaveEvent(QEvent* event)
{
    SetHovered(false);
    QAbstractButton::leaveEvent(event);
}

void TsuiTitleBarButton::SetHovered(bool hovered)
{
    if (hovered == FHovered)
        return;
    FHovered = hovered;
    update();
}

const QPixmap& TsuiTitleBarButton::Picture(std::size_t state)
{
    static constexpr std::array<const char*, 3> States{"normal", "hover", "pressed"};
    QPixmap& picture = FPictures.at(state);
    if (picture.isNull())
        picture
            = PngPicture(QStringLiteral(":/pictures/%1-%2.png").arg(FKind, QLatin1String(States.at(state))));
    return picture;
}
