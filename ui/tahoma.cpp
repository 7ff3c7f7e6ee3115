#include "tahoma.h"

#include <QFontDatabase>
#include <QString>

void LoadTahoma()
{
    static const bool loaded = [] {
        // Debian's fonts-wine keeps them outside the fonts that fontconfig offers.
        for (const char* face : {"tahoma.ttf", "tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(face));
        return true;
    }();
    static_cast<void>(loaded);
}
