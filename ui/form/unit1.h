#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm1;
}

// The game's one window: a skinned frame holding the heading, the fifteen tiles, the
// Start/Reset and Exit buttons, the link to the home page and the banner.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Creates every component; the window is not shown.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up calls this once, after the check for a running copy.
    void FormCreate();

    // Moves tile n to the place of its cell on the board.
    void PlaceTile(int n);

private:
    void Button1Click();
    void Button2Click();
    void Panel15Click(QObject* Sender);
    void Label1Click();
    void Image1Click();

    std::unique_ptr<Ui::TForm1> ui;
};
