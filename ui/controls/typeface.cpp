/*
 * Registers two font files with Qt once per process and builds the window's font by family name.
 * WindowFont loads them before it names the family, so its first lookup can already find them. A
 * file that fails to load costs a warning, not the start.
 */
#include "ui/controls/typeface.h"

#include <QDebug>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <mutex>

void LoadTahoma()
{
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        // Debian's fonts-wine keeps them apart from the fonts that fontconfig offers.
        const QString dir = QStringLiteral("/usr/share/wine/fonts/");
        QStringList missing;
        for (const QString& face : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
            // addApplicationFont returns -1 on failure; the loop goes on, so one warning can name
            // both files.
            if (QFontDatabase::addApplicationFont(dir + face) < 0)
                missing << dir + face;
        }
        if (missing.isEmpty())
            return;
        qWarning().noquote() << QStringLiteral("the Tahoma-metric faces %1 are missing (Debian's fonts-wine "
                                               "has them); the texts are set in another face")
                                    .arg(missing.join(QStringLiteral(" and ")));
    });
}

QFont WindowFont()
{
    LoadTahoma();
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(11);
    return face;
}
