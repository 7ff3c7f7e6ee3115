#pragma once

#include <QWidget>

// A lowered line along the bottom of its box: a dark line over a light one, both as long as
// the box is wide.
class TBevel : public QWidget {
    Q_OBJECT

public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
