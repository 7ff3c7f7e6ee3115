#pragma once

#include <QByteArrayView>

class QLabel;

// Shows the JPEG picture, drawn for ratio device pixels to a logical one, in image at full
// size from its top left. When the picture cannot be decoded the image stays empty and one
// line on standard error says so.
void ShowBanner(QLabel* image, QByteArrayView jpeg, int ratio = 1);
