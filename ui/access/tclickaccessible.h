#pragma once

#include <QAccessibleWidget>

class TClickFilter;

// What a screen reader sees of a control that takes clicks: the role its click filter gives
// it and one action, press, which clicks it.
class TClickAccessible : public QAccessibleWidget {
public:
    TClickAccessible(QWidget* control, TClickFilter* filter);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Serves controls that have a click filter; installed with QAccessible::installFactory.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

private:
    TClickFilter* FFilter;
};
