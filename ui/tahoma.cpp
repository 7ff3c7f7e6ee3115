#include "tahoma.h"

#include <QFontDatabase>
#include <QString>

#include <mutex>

void LoadTahoma()
{
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        // Debian's fonts-wine keeps them apart from the fonts that fontconfig offers.
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"));
    });
}
