#include "app/guard/x11startup.h"

#include "app/guard/handover.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply); // xcb allocates its replies with malloc
    return atom;
}

void SendToRoot(xcb_connection_t* connection, xcb_window_t root, std::uint32_t mask,
    const xcb_client_message_event_t& event)
{
    xcb_send_event(connection, 0, root, mask, reinterpret_cast<const char*>(&event));
}

// The startup notification message "remove: ID=...": 20 bytes a client message, the first
// of one type and the rest of another, the last ending in a zero byte.
void SendRemove(xcb_connection_t* connection, xcb_window_t root, const std::string& startupId)
{
    std::string message = "remove: ID=";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = root;
    event.type = InternAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = InternAtom(connection, "_NET_STARTUP_INFO");
    const std::size_t length = message.size() + 1;
    for (std::size_t sent = 0; sent < length; sent += sizeof event.data.data8) {
        std::memset(event.data.data8, 0, sizeof event.data.data8);
        std::memcpy(
            event.data.data8, message.c_str() + sent, std::min(sizeof event.data.data8, length - sent));
        SendToRoot(connection, root, XCB_EVENT_MASK_PROPERTY_CHANGE, event);
        event.type = more;
    }
}

} // namespace

void CompleteLaunchOnX11(QWidget* window, const std::string& startupId)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's offscreen platform offers the same interface, without a connection.
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || startupId.empty())
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    SendRemove(connection, root, startupId);
    if (const std::optional<std::uint32_t> time = LaunchTime(startupId)) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window->winId());
        event.type = InternAtom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1; // asked for by an application
        event.data.data32[1] = *time;
        SendToRoot(connection,
            root,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            event);
    }
    xcb_flush(connection);
}

QString X11DisplayName()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    // Xlib keeps the name it opened, with DISPLAY already put in for a name not given.
    return display != nullptr ? QString::fromLocal8Bit(DisplayString(display)) : QString();
}
