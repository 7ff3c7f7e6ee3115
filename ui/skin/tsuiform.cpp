#include "ui/skin/tsuiform.h"

#include "ui/controls/modality.h"
#include "ui/controls/ttextcell.h"
#include "ui/controls/typeface.h"
#include "ui/pictures/pngpicture.h"
#include "ui/skin/tinputfocus.h"
#include "ui/skin/tsuititlebarbutton.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QWindow>

namespace {

const QColor ClientColor(0xE8, 0xE8, 0xE8);
// The left and right sections keep their width; the middle one stretches between them.
constexpr int SectionWidth = 97;
constexpr int ButtonTop = 2;
// From the bar's left and right ends to the outer edge of the buttons.
constexpr int ButtonMargin = 4;
// Between the caption and the buttons beside it.
constexpr int CaptionGap = 3;

} // namespace

TsuiForm::TsuiForm(QWidget* parent)
    : QWidget(parent)
{
    FControlBox = new TsuiTitleBarButton(QStringLiteral("controlbox"), this);
    FControlBox->setAccessibleName(tr("Window menu"));
    FControlBox->installEventFilter(this);
    connect(FControlBox, &QAbstractButton::clicked, this, &TsuiForm::OpenWindowMenu);

    FCloseButton = new TsuiTitleBarButton(QStringLiteral("close"), this);
    FCloseButton->setAccessibleName(tr("Close"));
    connect(FCloseButton, &QAbstractButton::clicked, this, &TsuiForm::CloseWindow);

    FFocus = new TInputFocus(this);
    connect(FFocus, &TInputFocus::Changed, this, &TsuiForm::FocusChanged);

    FFrame = new QWidget(this);
    FFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    FFrame->installEventFilter(this);

    setAttribute(Qt::WA_OpaquePaintEvent);
    PlaceButtons();
}

void TsuiForm::setCaption(const QString& caption)
{
    FCaption = caption;
    setAccessibleName(caption);
    update(0, 0, width(), TitleBarHeight);
}

bool TsuiForm::Active() const
{
    return FFocus->HasFocus();
}

bool TsuiForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Controls added later would cover the frame's line.
        if (FFrame != nullptr)
            FFrame->raise();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        update(0, 0, width(), TitleBarHeight);
        break;
    case QEvent::Polish:
    case QEvent::WindowIconChange:
        FControlBox->setIcon(window()->windowIcon());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TsuiForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FFrame && event->type() == QEvent::Paint) {
        DrawFrame();
        return true;
    }
    if ((watched == FControlBox || watched == FWindowMenu)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // While the window menu is open it takes the presses, those on the icon too.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint onIcon = FControlBox->mapFromGlobal(mouse->globalPosition().toPoint());
        if (mouse->button() == Qt::LeftButton && FControlBox->rect().contains(onIcon))
            return IconPressed(mouse);
    }
    return QWidget::eventFilter(watched, event);
}

void TsuiForm::resizeEvent(QResizeEvent*)
{
    FFrame->setGeometry(rect());
    PlaceButtons();
}

void TsuiForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ClientColor);

    // Read for the first frame: a copy that hands over to the running one draws none.
    if (FLeftSection.isNull()) {
        FLeftSection = PngPicture(QStringLiteral(":/pictures/titlebar-left.png"));
        FMiddleSection = PngPicture(QStringLiteral(":/pictures/titlebar-middle.png"));
        FRightSection = PngPicture(QStringLiteral(":/pictures/titlebar-right.png"));
    }
    const QRect bar(0, 0, width(), TitleBarHeight);
    painter.setClipRect(bar);
    // Between whole display scales the pictures are resampled: smoothly, they keep their lines.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, FLeftSection);
    painter.drawPixmap(
        QRectF(SectionWidth, 0, width() - 2 * SectionWidth, FMiddleSection.deviceIndependentSize().height()),
        FMiddleSection,
        QRectF());
    painter.drawPixmap(width() - SectionWidth, 0, FRightSection);

    const int left = FControlBox->geometry().right() + 1 + CaptionGap;
    DrawCaption(
        painter, QRect(left, ButtonTop, FCloseButton->x() - CaptionGap - left, TsuiTitleBarButton::Size));
}

void TsuiForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->position().y() >= TitleBarHeight) {
        QWidget::mousePressEvent(event);
        return;
    }
    QWindow* handle = window()->windowHandle();
    if (handle != nullptr && handle->startSystemMove())
        return;
    // No window manager to move the window: follow the pointer ourselves.
    FDragOffset = event->globalPosition().toPoint() - window()->pos();
}

void TsuiForm::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragOffset)
        window()->move(event->globalPosition().toPoint() - *FDragOffset);
}

void TsuiForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FDragOffset.reset();
}

void TsuiForm::DrawCaption(QPainter& painter, const QRect& box) const
{
    QFont font = WindowFont();
    font.setBold(true);
    const QColor colour = Active() ? QColor(Qt::white) : QColor(InactiveCaptionColor);
    // The bold face's outlines are the regular ones on wider advances; only its pictures for
    // 11 pixels, drawn unsmoothed on whole-pixel advances, have the bold strokes two pixels wide.
    const bool pictures = painter.device()->devicePixelRatio() == 1;
    if (pictures) {
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
    }
    const QString caption = QFontMetrics(font).elidedText(FCaption, Qt::ElideRight, box.width());
    const QPoint origin = TextOrigin(font, box, Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (pictures) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(origin, caption);
        return;
    }
    // On finer pixels the outlines are drawn again up to a pixel to the right, the way a face
    // without bold strokes is made bold: the strokes widen across, the lines keep their height.
    QPainterPath outline;
    outline.addText(origin, font, caption);
    QPainterPath bold = outline;
    bold.setFillRule(Qt::WindingFill);
    bold.addPath(outline.translated(0.5, 0));
    bold.addPath(outline.translated(1, 0));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(bold, colour);
}

void TsuiForm::FocusChanged()
{
    update(0, 0, width(), TitleBarHeight);
}

void TsuiForm::PlaceButtons()
{
    FControlBox->move(ButtonMargin, ButtonTop);
    FCloseButton->move(width() - ButtonMargin - TsuiTitleBarButton::Size, ButtonTop);
}

void TsuiForm::DrawFrame()
{
    QPainter painter(FFrame);
    const int w = FFrame->width();
    const int h = FFrame->height();
    painter.fillRect(0, 0, w, 1, Qt::black);
    painter.fillRect(0, h - 1, w, 1, Qt::black);
    painter.fillRect(0, 0, 1, h, Qt::black);
    painter.fillRect(w - 1, 0, 1, h, Qt::black);
}

void TsuiForm::CloseWindow()
{
    if (!BlockedByModal(this))
        window()->close();
}

void TsuiForm::OpenWindowMenu()
{
    if (BlockedByModal(this))
        return;
    // Made when first asked for: most games end without it.
    if (FWindowMenu == nullptr) {
        FWindowMenu = new QMenu(this);
        FWindowMenu->installEventFilter(this);
        // The bar has no minimise or maximise button, so the menu offers neither.
        FWindowMenu->addAction(tr("Mi&nimize"))->setEnabled(false);
        FWindowMenu->addAction(tr("Ma&ximize/Restore"))->setEnabled(false);
        FWindowMenu->addSeparator();
        connect(FWindowMenu->addAction(tr("&Close")), &QAction::triggered, this, &TsuiForm::CloseWindow);
    }
    FWindowMenu->popup(mapToGlobal(QPoint(0, TitleBarHeight)));
}

bool TsuiForm::IconPressed(const QMouseEvent* event)
{
    if (BlockedByModal(this))
        return false;
    const quint64 time = event->timestamp();
    const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The window menu may hand its press on to the icon: the same press, seen twice.
    if (FIconPressTime && time != *FIconPressTime && time - *FIconPressTime < interval) {
        FIconPressTime.reset();
        if (FWindowMenu != nullptr)
            FWindowMenu->hide();
        window()->close();
        return true;
    }
    FIconPressTime = time;
    return false;
}
