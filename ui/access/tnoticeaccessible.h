#pragma once

#include "ui/access/tleafaccessible.h"
#include <QPointer>

class QWidget;

// A notification for screen readers alone: nothing on the screen, no place among the window's
// children, no keyboard; its name is what it says.
class TNoticeAccessible : public TLeafAccessible {
public:
    explicit TNoticeAccessible(QWidget* window);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<QWidget> FWindow;
    QString FText;
};
