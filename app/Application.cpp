/*
 * Extends Qt's application object with a main-form flag and a deferred quit.
 */
#include "Application.h"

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

void TApplication::Terminate()
{
    // Queued, as quit() does nothing before the event loop runs; the request waits until it does.
    QMetaObject::invokeMethod(this, &QCoreApplication::quit, Qt::QueuedConnection);
}
