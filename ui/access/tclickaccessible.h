#pragma once

#include <QAccessibleWidget>

class TClickFilter;

// What a screen reader sees of a control that takes clicks: the role its click filter gives
// it and one action, press, which clicks it. The filter is looked for when asked, so that the
// interface a tile gets when it is named, before its filter comes, is the one it keeps.
class TClickAccessible : public QAccessibleWidget {
public:
    explicit TClickAccessible(QWidget* control);

    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Serves the tiles, which all take clicks, and any control that has a click filter.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

private:
    TClickFilter* Filter() const;
};
