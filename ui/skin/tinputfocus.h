#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Whether the keys go to a widget's window. Qt takes a window that has asked for the focus
// for the active one even where the window manager refused it (a desktop that only marks
// such a window urgent, or one that keeps the focus where the player last typed), so on X11
// the server's own focus events have the last word. Elsewhere Qt's word stands: on Wayland it
// is the compositor's activated state.
class TInputFocus : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Watches the window of widget, and lives as widget's child.
    explicit TInputFocus(QWidget* widget);
    ~TInputFocus() override;
    TInputFocus(const TInputFocus&) = delete;
    TInputFocus& operator=(const TInputFocus&) = delete;

    bool HasFocus() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The X server moved the focus to the window or away from it.
    void Changed();

private:
    QWidget* FWidget;
    const bool FOnX11;
    // Until the server says otherwise, the focus is elsewhere.
    bool FServerFocus = false;
};
