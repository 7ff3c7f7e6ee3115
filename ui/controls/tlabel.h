#pragma once

#include <QLabel>

// A line of text whose cell stands at the top left of the label.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
