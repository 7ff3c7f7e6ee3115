// The game's window alone, started without the check for a running copy: set beside the
// full program, it tells what the start-up and the check cost on their own.
#include "ui/form/unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quindle"));
    TForm1 form;
    form.FormCreate();
    form.show();
    return QApplication::exec();
}
