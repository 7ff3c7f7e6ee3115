#include "app/main/startup.h"

#include "app/guard/justone.h"
#include "app/guard/tapplication.h"
#include "app/session/connectfailure.h"
#include "app/session/sessionbus.h"
#include "app/session/sessionplatform.h"
#include "settings.h"
#include "ui/form/unit1.h"
#include "ui/pictures/pngpicture.h"

#include <QIcon>

namespace {

// Qt takes these from the environment when it connects to the display; a second copy needs
// them to let the running copy come to the front, so they are read first.
THandOver LaunchTokens()
{
    return {qgetenv("XDG_ACTIVATION_TOKEN").toStdString(), qgetenv("DESKTOP_STARTUP_ID").toStdString()};
}

} // namespace

int RunApplication(int argc, char* argv[], const QString& title)
{
    const THandOver launch = LaunchTokens();
    SkipSilentSessionBus();
    AskForSessionPlatform(argc, argv);
    WatchConnect(argc, argv, title);
    TApplication application(argc, argv);
    EndConnectWatch();
    ForgetSessionPlatform();
    QCoreApplication::setApplicationName(title);
    QGuiApplication::setApplicationDisplayName(title);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINDLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUINDLE_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(PngPicture(QStringLiteral(":/pictures/quindle.png"))));

    TForm1 form1;
    auto* justOne = new TXJustOne(&form1);
    justOne->setObjectName(QStringLiteral("XJustOne1"));
    justOne->SetSwitchToPrevious(true);
    justOne->SetLaunchTokens(launch);
    justOne->Loaded();
    form1.FormCreate();

    if (application.ShowMainForm())
        form1.show();
    return TApplication::exec();
}
