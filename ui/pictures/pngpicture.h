#pragma once

#include <QPixmap>
#include <QString>

// The file of one of the program's own pictures for the display. Above scale 1 it is, by Qt's
// rule, the picture drawn for scale 2, "name@2x.ext" beside "name.ext", where there is one;
// ratio is set to the scale the file was drawn for.
QString PictureFile(const QString& path, int* ratio);

// Reads one of the program's own PNG pictures for the display, its device pixel ratio set to
// the scale it was drawn for. Left to guess the format, Qt would first load every image plugin
// on the system to ask each whether it reads PNG.
QPixmap PngPicture(const QString& path);
