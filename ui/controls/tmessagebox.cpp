#include "ui/controls/tmessagebox.h"

#include "ui/controls/tbutton.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TMessageBox::TMessageBox(const QString& text, QWidget* parent)
    : QMessageBox(
        QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton, parent)
{
    setTextFormat(Qt::PlainText);
    // A box is a window of its own, which takes no font from the window it belongs to.
    if (parent != nullptr)
        setFont(parent->font());
    auto* ok = new TButton(this);
    ok->setText(tr("OK"));
    addButton(ok, QMessageBox::AcceptRole);
    setDefaultButton(ok);
    setEscapeButton(ok);
}

void TMessageBox::showEvent(QShowEvent* event)
{
    // The box takes its final size here, before it reaches the screen.
    QMessageBox::showEvent(event);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->geometry()));
}
