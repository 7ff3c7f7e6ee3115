#include "tmessagebox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TMessageBox::TMessageBox(const QString& text, QWidget* parent)
    : QMessageBox(
        QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
}

void TMessageBox::showEvent(QShowEvent* event)
{
    // The box takes its final size here, before it reaches the screen.
    QMessageBox::showEvent(event);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->geometry()));
}
