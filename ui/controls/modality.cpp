/*
 * Controls inside the active modal window itself stay usable.
 */
#include "ui/controls/modality.h"

#include <QApplication>
#include <QWidget>

bool BlockedByModal(const QWidget* widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != widget->window();
}
