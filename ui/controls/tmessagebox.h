#pragma once

#include <QMessageBox>

// A plain modal message under the application's title, in the window's font, with one OK
// button that Enter and Esc press too, shown in the middle of the screen rather than over its
// parent. As a fixed-size dialog it asks the window manager for a frame that moves and closes
// it and does nothing else.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(const QString& text, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
};
