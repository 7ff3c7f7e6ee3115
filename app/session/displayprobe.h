// Whether the display servers Qt is to connect to answer: an X server that takes the
// connection and never sends its set-up reply, or a Wayland compositor that never answers
// its first round trip, hold Qt up without a word.
#pragma once

#include "app/linux/wire.h"

#include <QDeadlineTimer>

#include <string>

// How a peer answered.
enum class TPeerAnswer {
    Answers,
    Unreached, // nobody took the connection: Qt gives up as fast
    Silent, // it took the connection and did not answer in time
};

// Where an X display name ("[protocol/][host]:number[.screen]") says its server listens: a
// local socket (by abstract name first, then by path) or a TCP port on host.
struct TX11Address {
    bool Valid = false;
    std::string Number;
    std::string Host; // empty for a local server
    std::string Port;
};
TX11Address X11Address(const std::string& display);

// The cookie an authority file (XAUTHORITY's format) holds for the local display number
// on the machine hostname; empty when none.
std::string X11Cookie(const std::string& authority, const std::string& hostname, const std::string& number);

// A probe's answer, and its connection: an X server without other clients resets as the last
// one leaves, which the client after it waits out, so the connection is held until Qt has
// made its own.
struct TDisplayProbe {
    TPeerAnswer Answer = TPeerAnswer::Unreached;
    TWire Wire;
    // A Wayland compositor that offers to draw windows' frames itself (xdg-decoration).
    bool DrawsFrames = false;
};

// Sends the X connection set-up, with cookie when there is one, and waits for the reply.
TDisplayProbe ProbeX11(const std::string& display, const std::string& cookie, const QDeadlineTimer& deadline);

// The socket a Wayland client connects to: WAYLAND_DISPLAY as a path, or its name (wayland-0
// when unset) in the runtime directory.
std::string WaylandSocket(const std::string& waylandDisplay, const std::string& runtimeDir);

// Makes a round trip (wl_display.sync) with the compositor at the socket, and reads the
// globals it announces before the round trip's end.
TDisplayProbe ProbeWayland(const std::string& socket, const QDeadlineTimer& deadline);
