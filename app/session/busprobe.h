// Whether a D-Bus bus answers: the session bus at the addresses the session names, or the
// accessibility bus. A bus that takes the connection and never answers, or answers
// garbage, holds Qt up for minutes as it waits in the handshake.
#pragma once

#include "app/linux/wire.h"

#include <QDeadlineTimer>

#include <map>
#include <optional>
#include <string>
#include <vector>

// One address of a bus address list ("unix:path=/run/user/1000/bus;tcp:host=..."), its
// values unescaped.
struct TBusAddress {
    std::string Transport;
    std::map<std::string, std::string> Keys;

    bool operator==(const TBusAddress&) const = default;
};

// The addresses of a list, in order; none for a list that cannot be read.
std::vector<TBusAddress> BusAddresses(const std::string& text);

// How a bus answered.
enum class TBusAnswer {
    Answers, // the handshake went through to the reply to Hello
    Unreached, // no address took a connection: a client gives up as fast
    Silent, // an address took the connection and the handshake did not go through in time
    Unprobed, // the address a client would use next is one that cannot be tried safely (it
              // runs a program, or reads a nonce file)
};

// A method call without arguments.
struct TBusCall {
    std::string Destination;
    std::string Path;
    std::string Interface;
    std::string Member;
};

class TBusProbe {
public:
    // Tries the addresses in order, as a client does, and the handshake on the first that
    // takes the connection; uid: the user the EXTERNAL authentication names. The call, if
    // any, goes with the handshake, its reply read with the reply to Hello.
    TBusProbe(const std::string& addresses, unsigned uid, const QDeadlineTimer& deadline,
        const std::optional<TBusCall>& call = std::nullopt);

    TBusAnswer Answer() const;

    // The string the reply to the call holds (empty for an error); nothing when no reply
    // holding a string came before the deadline.
    const std::optional<std::string>& Reply() const;

private:
    bool Handshake(unsigned uid, const std::optional<TBusCall>& call, const QDeadlineTimer& deadline);

    TWire FWire;
    TBusAnswer FAnswer = TBusAnswer::Unreached;
    std::optional<std::string> FReply;
};

// A method call message, little-endian, without arguments.
std::string BusMethodCall(std::uint32_t serial, const std::string& destination, const std::string& path,
    const std::string& interface, const std::string& member);
