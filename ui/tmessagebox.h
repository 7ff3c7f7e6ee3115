#pragma once

#include <QMessageBox>

// A modal message under the application's title, with one OK button that Enter and Esc
// press too, shown in the middle of the screen rather than over its parent.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(const QString& text, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
};
