/*
 * Paints a push button in two passes, the style's face first and then the caption at the place
 * TextOrigin gives, and turns Return and Enter into clicks.
 */
#include "ui/controls/tbutton.h"

#include "ui/controls/ttextcell.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
}

void TButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the face and the focus; the caption is set here.
    const QString caption = option.text;
    // Cleared in the option alone, so the button keeps its text; left in, the style would draw the
    // caption a second time.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(TextOrigin(font(), rect(), Qt::AlignCenter, caption), caption);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
