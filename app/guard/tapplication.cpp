#include "app/guard/tapplication.h"

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::ShowMainForm() const
{
    return FShowMainForm;
}

void TApplication::SetShowMainForm(bool value)
{
    FShowMainForm = value;
}

void TApplication::Terminate(int status)
{
    // quit() closes the windows before the loop ends, as closing the main window does; exit()
    // only ends the loop, which a copy that never showed its window may do.
    QMetaObject::invokeMethod(
        this,
        [status] {
            if (status == 0)
                QCoreApplication::quit();
            else
                QCoreApplication::exit(status);
        },
        Qt::QueuedConnection);
}
