/*
 * Hands Qt's messages to a reporter through a file-wide pointer, since Qt's handler is a plain
 * function that carries no object.
 */
#include "app/report/tqtvoice.h"

#include <QStringList>

namespace {

const TReporter* Voice = nullptr;

void Say(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& text)
{
    Voice->Say(TQtVoice::Line(text));
}

} // namespace

TQtVoice::TQtVoice(const TReporter& reporter)
{
    // Set before the handler is installed, because Say uses it unchecked.
    Voice = &reporter;
    FPrevious = qInstallMessageHandler(Say);
}

TQtVoice::~TQtVoice()
{
    qInstallMessageHandler(FPrevious);
    Voice = nullptr;
}

std::string TQtVoice::Line(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .join(QLatin1Char(' '))
        .simplified()
        .toStdString();
}
