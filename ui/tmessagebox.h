#pragma once

#include <QMessageBox>

// A plain modal message under the application's title, in the window's font, with one OK
// button that Enter and Esc press too and a frame that offers only to close it, shown in the
// middle of the screen rather than over its parent.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(const QString& text, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
};
