#pragma once

#include <QPixmap>
#include <QString>

// Reads one of the program's own PNG pictures. Left to guess the format, Qt would first
// load every image plugin on the system to ask each whether it reads PNG.
QPixmap PngPicture(const QString& path);
