#pragma once

#include <QWidget>

// The container the tiles stand in: it draws nothing of its own, no bevel and no background,
// so the tiles stand on whatever is behind it. A class of its own, by which the board's
// accessibility knows it.
class TJvPanel : public QWidget {
    Q_OBJECT

public:
    explicit TJvPanel(QWidget* parent = nullptr);
};
