#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QWidget;

// A notification for screen readers alone: nothing on the screen, no place among the window's
// children, no keyboard; its name is what it says.
class TNoticeAccessible : public QAccessibleInterface {
public:
    explicit TNoticeAccessible(QWidget* window);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<QWidget> FWindow;
    QString FText;
};
