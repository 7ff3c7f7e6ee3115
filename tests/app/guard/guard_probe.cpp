// The guard as the program runs it, without the game: a copy for the tests to start many
// times. Prints "already exist" when the guard says so, then "running" when this copy holds
// the name or "handed over" when it ends in favour of a running copy. With --stay a running
// copy keeps answering until its standard input closes.
#include "app/guard/justone.h"
#include "app/guard/tapplication.h"

#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char* argv[])
{
    const THandOver launch{
        qgetenv("XDG_ACTIVATION_TOKEN").toStdString(), qgetenv("DESKTOP_STARTUP_ID").toStdString()};
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    TApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quindle probe"));

    QWidget window;
    auto* justOne = new TXJustOne(&window);
    QObject::connect(justOne, &TXJustOne::AlreadyExist, justOne, [justOne](TXJustOne* sender) {
        std::puts(sender == justOne ? "already exist" : "already exist from a stranger");
    });
    justOne->SetDesktop({qgetenv("XDG_RUNTIME_DIR"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")});
    justOne->SetLaunchTokens(launch);
    justOne->Loaded();
    std::puts(application.ShowMainForm() ? "running" : "handed over");
    std::fflush(stdout);
    if (application.ShowMainForm() && !stay)
        return 0;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&input, &application] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            application.Terminate();
        }
    });
    if (application.ShowMainForm())
        window.show();
    return TApplication::exec();
}
