#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of the game's window: a frame under its title, active when the
// skinned frame inside it says so, which follows where the keys go.
class TWindowAccessible : public QAccessibleWidget {
public:
    explicit TWindowAccessible(QWidget* window);

    QAccessible::State state() const override;
};
