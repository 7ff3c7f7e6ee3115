#include "ui/skin/tsuititlebarbutton.h"

#include "ui/pictures/pngpicture.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TsuiTitleBarButton::TsuiTitleBarButton(const QString& kind, QWidget* parent)
    : QAbstractButton(parent)
    , FNormal(PngPicture(QStringLiteral(":/pictures/%1-normal.png").arg(kind)))
    , FHover(PngPicture(QStringLiteral(":/pictures/%1-hover.png").arg(kind)))
    , FPressed(PngPicture(QStringLiteral(":/pictures/%1-pressed.png").arg(kind)))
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
    const QPixmap& picture = isDown() ? FPressed : FHovered ? FHover : FNormal;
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
