// The yardstick for the game's figures: a bare Qt window of the game's size and window
// flags, with fifteen plain labels where the tiles stand and two buttons where the game
// has its own. With --quit it only starts Qt on the display and ends: the floor of a second
// copy, which starts Qt before it finds the running one.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--quit") == 0)
        return 0;
    QWidget window(nullptr,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint);
    window.setFixedSize(309, 534);
    for (int tile = 1; tile <= 15; ++tile) {
        auto* label = new QLabel(QString::number(tile), &window);
        label->setGeometry(12 + ((tile - 1) % 4) * 66, 59 + ((tile - 1) / 4) * 61, 60, 55);
    }
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    start->setGeometry(8, 352, 130, 25);
    auto* exit = new QPushButton(QStringLiteral("Exit"), &window);
    exit->setGeometry(152, 352, 127, 25);
    window.move(window.screen()->geometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
