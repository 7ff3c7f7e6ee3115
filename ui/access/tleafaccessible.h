#pragma once

#include <QAccessibleInterface>

// What a screen reader finds that no widget stands for and that holds nothing further: the gap,
// a notice. It has no object of its own and no children.
class TLeafAccessible : public QAccessibleInterface {
public:
    QObject* object() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};
