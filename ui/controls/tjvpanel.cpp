/*
 * A bare QWidget subclass whose constructor only passes the parent on.
 */
#include "ui/controls/tjvpanel.h"

TJvPanel::TJvPanel(QWidget* parent)
    : QWidget(parent)
{
}
