#pragma once

#include <QRect>
#include <QSize>

// Where the window of size first stands on a screen whose whole area is screen and whose
// free area, left by panels and docks, is free: centred on the screen, then moved where it
// must be into the free area. A window larger than the free area keeps its top left corner
// in it, so that its title bar can be reached.
QRect FirstPlace(QSize size, const QRect& screen, const QRect& free);
