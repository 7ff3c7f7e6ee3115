// Stands in for the game until its window is built.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label("Quindle v1.0");
    label.resize(309, 534);
    label.show();
    return app.exec();
}
