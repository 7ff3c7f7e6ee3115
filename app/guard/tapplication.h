// The application object: Qt's, with the two things start-up and the single-instance check
// share.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // Whether start-up shows the main window; the single-instance check switches it off
    // when it hands over to a running copy.
    bool ShowMainForm() const;
    void SetShowMainForm(bool value);

    // Asks the application to end with the exit status given. The request is queued, so an
    // event loop that has not started yet ends as soon as it starts.
    void Terminate(int status = 0);

private:
    bool FShowMainForm = true;
};
