// Qt's messages, and the lines of the window's parts that go through qWarning, said by the
// program's reporter while this object lives.
#pragma once

#include "app/report/treporter.h"

#include <QString>
#include <QtGlobal>

#include <string>

class TQtVoice {
public:
    explicit TQtVoice(const TReporter& reporter);
    ~TQtVoice();
    TQtVoice(const TQtVoice&) = delete;
    TQtVoice& operator=(const TQtVoice&) = delete;

    // A message of Qt's as one line: its lines joined, without the category Qt files it under.
    static std::string Line(const QString& text);

private:
    QtMessageHandler FPrevious;
};
