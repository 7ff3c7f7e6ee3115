// The like-for-like yardstick: a plain Qt window of the game's size and window flags that
// draws what the game's first frame shows, each part the way a Qt program does it without a
// skin or decoders of its own: a label for the title bar, fifteen labels for the tiles, two
// push buttons, the three texts and the line, and the banner read by Qt's JPEG reader.
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace {

QLabel* Text(const QString& text, const QRect& place, QWidget* window)
{
    auto* label = new QLabel(text, window);
    label->setGeometry(place);
    return label;
}

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The same Tahoma-metric faces the game sets its texts in.
    for (const char* face : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(face));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quindle.png")));

    QWidget window(nullptr,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint);
    window.setWindowTitle(QStringLiteral("Quindle"));
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(11);
    window.setFont(face);
    window.setFixedSize(309, 534);
    window.setAutoFillBackground(true);
    Paint(&window, QPalette::Window, QColor(0xE8, 0xE8, 0xE8));

    QLabel* title = Text(QStringLiteral("Quindle v1.0"), {0, 0, 309, 29}, &window);
    title->setIndent(26);
    QFont bold = face;
    bold.setBold(true);
    title->setFont(bold);
    title->setAutoFillBackground(true);
    Paint(title, QPalette::Window, QColor(0x1D, 0x4F, 0x9B));
    Paint(title, QPalette::WindowText, Qt::white);

    Text(QStringLiteral("Train your brain by sorting this numbers!"), {16, 33, 215, 13}, &window);
    QFont digits = face;
    digits.setPixelSize(45);
    for (int tile = 1; tile <= 15; ++tile) {
        QLabel* label = Text(
            QString::number(tile), {12 + ((tile - 1) % 4) * 66, 59 + ((tile - 1) / 4) * 61, 60, 55}, &window);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(digits);
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label->setAutoFillBackground(true);
        Paint(label, QPalette::Window, QColor(0x00, 0x00, 0x80));
        Paint(label, QPalette::WindowText, Qt::white);
    }
    auto* line = new QFrame(&window);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(7, 320, 267, 2);
    Text(QStringLiteral("Click on the number to move."), {24, 328, 160, 13}, &window);
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    start->setGeometry(8, 352, 130, 25);
    auto* exit = new QPushButton(QStringLiteral("Exit"), &window);
    exit->setGeometry(152, 352, 127, 25);
    QLabel* link = Text(QStringLiteral("Get more software here"), {192, 390, 115, 13}, &window);
    QFont underlined = face;
    underlined.setUnderline(true);
    link->setFont(underlined);
    Paint(link, QPalette::WindowText, Qt::blue);
    QLabel* banner = Text(QString(), {0, 402, 309, 132}, &window);
    banner->setPixmap(QPixmap(QStringLiteral(":/banner.jpg")));

    window.move(window.screen()->geometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
