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
    // Creates every component; the window is not shown. Its faces, the labels' widths and the
    // banner are set as it is first shown, before it is drawn.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up calls this once, after the check for a running copy.
    void FormCreate();

    // Moves tile n to the place of its cell on the board.
    void PlaceTile(int n);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    void Button2Click();
    void Panel15Click(QObject* Sender);
    void Label1Click();
    void Image1Click();

    std::unique_ptr<Ui::TForm1> ui;
    // Whether the faces, the labels' widths and the banner are set, as at the first show.
    bool FPrepared = false;
};
