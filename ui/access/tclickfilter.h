#pragma once

#include <QAccessible>
#include <QObject>

// Turns the mouse on a control into clicks: a left-button press followed by its release over
// the same control. The second press of a double-click starts no click, so a quick
// double-click is one click. Screen readers can click the control too.
class TClickFilter : public QObject {
    Q_OBJECT

public:
    // Watches control and lives as its child; role is what the control is to a screen reader.
    TClickFilter(QWidget* control, QAccessible::Role role);

    QAccessible::Role Role() const { return FRole; }
    // Clicks the control as the mouse would, unless a modal window stands over it.
    void Click();

signals:
    void Clicked(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FControl;
    QAccessible::Role FRole;
    bool FPressed = false;
};
