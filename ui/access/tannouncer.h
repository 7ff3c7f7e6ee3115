#pragma once

#include <QObject>

class QWidget;
class TNoticeAccessible;

// Speaks through screen readers for a window: each text said shows them a notification, which
// they read out whatever has the focus.
class TAnnouncer : public QObject {
    Q_OBJECT

public:
    // Lives as window's child.
    explicit TAnnouncer(QWidget* window);
    ~TAnnouncer() override;
    TAnnouncer(const TAnnouncer&) = delete;
    TAnnouncer& operator=(const TAnnouncer&) = delete;

    void Say(const QString& text);

private:
    TNoticeAccessible* FNotice;
};
