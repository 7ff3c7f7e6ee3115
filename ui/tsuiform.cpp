/*
 * Paints the form as one flat light grey area, again after each caption change.
 */
#include "tsuiform.h"

#include <QPainter>

TsuiForm::TsuiForm(QWidget* parent)
    : QWidget(parent)
{
}

void TsuiForm::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TsuiForm::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
}
