#pragma once

#include <QObject>

// Turns the mouse on a control into clicks: a left-button press followed by its release over
// the same control. The second press of a double-click starts no click, so a quick
// double-click is one click.
class TClickFilter : public QObject {
    Q_OBJECT

public:
    // Watches control and lives as its child.
    explicit TClickFilter(QWidget* control);

    // Clicks the control as the mouse would.
    void click();

signals:
    void clicked(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FControl;
    bool FPressed = false;
};
