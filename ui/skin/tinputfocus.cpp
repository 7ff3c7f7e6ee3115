#include "ui/skin/tinputfocus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

TInputFocus::TInputFocus(QWidget* widget)
    : QObject(widget)
    , FWidget(widget)
    , FOnX11(QGuiApplication::platformName() == QLatin1String("xcb"))
{
    if (FOnX11)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TInputFocus::~TInputFocus()
{
    if (FOnX11)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TInputFocus::HasFocus() const
{
    return FWidget->isActiveWindow() && (!FOnX11 || FServerFocus);
}

bool TInputFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & ~0x80;
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT)
        return false;
    // Both kinds of event share one layout.
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    if (focus->event != FWidget->window()->internalWinId())
        return false;
    // A grab (the window menu's own, a desktop's window switcher) leaves the keys where they
    // were; with the focus following the pointer the keys belong to no window; focus moved
    // inside the window stays the window's.
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB
        || focus->detail == XCB_NOTIFY_DETAIL_POINTER
        || (type == XCB_FOCUS_OUT && focus->detail == XCB_NOTIFY_DETAIL_INFERIOR))
        return false;
    const bool focused = type == XCB_FOCUS_IN;
    if (focused != FServerFocus) {
        FServerFocus = focused;
        emit Changed();
    }
    return false;
}
