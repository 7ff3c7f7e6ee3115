// Prints every client message sent to the root window of $DISPLAY, one a line, after a first
// line "ready": the message type's name, then for 8-bit data the 20 bytes in hexadecimal, for
// 32-bit data the window and the five values in decimal.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom)
{
    const Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr), &std::free);
    if (!reply)
        return "?";
    return {xcb_get_atom_name_name(reply.get()),
        static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

} // namespace

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fputs("root_messages: cannot connect to the display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection is in place once the answer is back.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::puts("ready");
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            std::printf("%s", AtomName(connection, message->type).c_str());
            if (message->format == 8) {
                std::printf(" ");
                for (const std::uint8_t byte : message->data.data8)
                    std::printf("%02x", byte);
            } else if (message->format == 32) {
                std::printf(" %u", message->window);
                for (const std::uint32_t value : message->data.data32)
                    std::printf(" %u", value);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        std::free(event);
    }
    return 0;
}
