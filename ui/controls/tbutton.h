#pragma once

#include <QPushButton>

// A push button whose caption's cell is centred in it, pressed by Enter as well as by Space
// while it has the focus.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
