#include "app/main/startup.h"

#include "app/guard/justone.h"
#include "app/guard/tapplication.h"
#include "app/linux/limits.h"
#include "app/linux/platform.h"
#include "app/main/commandline.h"
#include "app/report/tqtvoice.h"
#include "app/report/treporter.h"
#include "app/session/startpeers.h"
#include "app/session/tconnectwatch.h"
#include "app/session/tplatformrequest.h"
#include "app/session/tqtoptions.h"
#include "app/session/tsession.h"
#include "settings.h"
#include "ui/form/unit1.h"
#include "ui/pictures/pngpicture.h"

#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// How long the whole start may wait for the peers it depends on, all probed at once; a live
// peer answers in about a millisecond.
constexpr int PeersDeadlineMs = 1000;

} // namespace

int RunApplication(int argc, char* argv[], const QString& title)
{
    const TReporter reporter(title.toStdString());
    const TSession session(argc, argv, ProcessEnvironment());
    const std::string choice = TPlatformRequest::Choose(session);
    const TQtOptions options(session.Arguments(), TPlatformRequest::QtPlatform(session, choice));
    if (const std::optional<int> status = HandleCommandLine(options, stdout, reporter))
        return *status;
    if (const std::string shortfall = RaiseLimits(); !shortfall.empty()) {
        reporter.Say(shortfall);
        return 1;
    }

    const TQtVoice voice(reporter);
    std::vector<TWire> probes;
    const TStartPlan plan
        = PlanStart(ProbePeers(session, options, PeersDeadlineMs, probes), session, options);
    for (const std::string& line : plan.Lines)
        reporter.Say(line);
    if (plan.End)
        return 1;
    for (const auto& [name, value] : plan.Environment)
        qputenv(name.c_str(), QByteArray::fromStdString(value));
    const std::string platform = plan.Platform.empty() ? choice : plan.Platform;
    const TQtOptions qt = plan.Platform.empty() ? options : TQtOptions(session.Arguments(), platform);

    std::unique_ptr<TApplication> application;
    {
        const TPlatformRequest request(platform, session.Env("QT_QPA_PLATFORM"));
        TConnectWatch watch(reporter,
            qt.Tries("xcb") ? qt.Value("-display").value_or(session.Env("DISPLAY")) : std::string(),
            qt.Tries("wayland") ? session.Env("WAYLAND_DISPLAY") : std::string(),
            qt.Platform());
        application = std::make_unique<TApplication>(argc, argv);
        probes.clear();
        // A platform may start without a screen (linuxfb without a framebuffer device).
        if (QGuiApplication::primaryScreen() == nullptr) {
            const std::vector<TConnectWatch::TMessage> held = watch.Take();
            reporter.Say("no screen to show the window on"
                + (held.empty() ? std::string() : ": " + TQtVoice::Line(held.front().Text)));
            return 1;
        }
    }
    QCoreApplication::setApplicationName(title);
    QGuiApplication::setApplicationDisplayName(title);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINDLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUINDLE_APP_ID));

    bool shown = false;
    int status = 0;
    {
        TForm1 form1;
        auto* justOne = new TXJustOne(&form1);
        justOne->setObjectName(QStringLiteral("XJustOne1"));
        justOne->SetSwitchToPrevious(true);
        justOne->SetDesktop({QByteArray::fromStdString(session.Env("XDG_RUNTIME_DIR")),
            QByteArray::fromStdString(session.Env("DISPLAY")),
            QByteArray::fromStdString(session.Env("WAYLAND_DISPLAY"))});
        // Qt takes these from the environment when it connects to the display; a second copy
        // needs them to let the running copy come to the front.
        justOne->SetLaunchTokens({session.Env("XDG_ACTIVATION_TOKEN"), session.Env("DESKTOP_STARTUP_ID")});
        justOne->Loaded();
        form1.FormCreate();

        // A copy that handed over to the running one shows nothing: it reads no pictures.
        shown = application->ShowMainForm();
        if (shown) {
            QGuiApplication::setWindowIcon(QIcon(PngPicture(QStringLiteral(":/pictures/quindle.png"))));
            form1.show();
            // Qt has read them by now: it settles such things as it makes the first window.
            for (const std::string& name : plan.StartOnly)
                qunsetenv(name.c_str());
        }
        status = TApplication::exec();
    }
    // The window and its components are gone, and with them the guard's claim. A copy that
    // handed over has nothing more to give back: Qt's own teardown would take a fifth of its
    // hand-over, most of it reading the whole font configuration only to free it.
    if (!shown)
        std::_Exit(status);
    return status;
}
