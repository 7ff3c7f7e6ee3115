#include "app/session/displayprobe.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

void Put16(std::string& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<char>(value & 0xff));
    bytes.push_back(static_cast<char>(value >> 8));
}

// A value of a native-order Wayland message.
std::uint32_t Native32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string Native(std::uint32_t value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

} // namespace

TX11Address X11Address(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return {};
    std::string host = display.substr(0, colon);
    std::string protocol;
    if (const std::size_t slash = host.rfind('/'); slash != std::string::npos) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 5)
        return {};
    const bool local = protocol == "unix" || host.empty() || host == "unix";
    if (local && !protocol.empty() && protocol != "unix")
        return {};
    TX11Address address{true, number, local ? std::string() : host, {}};
    if (!local)
        address.Port = std::to_string(6000 + std::stoi(number));
    return address;
}

std::string X11Cookie(const std::string& authority, const std::string& hostname, const std::string& number)
{
    // Entries of a family, then four fields, each a big-endian length and its bytes.
    constexpr std::uint16_t FamilyLocal = 256;
    constexpr std::uint16_t FamilyWild = 65535;
    std::size_t at = 0;
    const auto get16 = [&authority, &at](std::uint16_t& value) {
        if (at + 2 > authority.size())
            return false;
        value = static_cast<std::uint16_t>(
            static_cast<unsigned char>(authority[at]) << 8 | static_cast<unsigned char>(authority[at + 1]));
        at += 2;
        return true;
    };
    const auto field = [&authority, &at, &get16](std::string& value) {
        std::uint16_t size = 0;
        if (!get16(size) || at + size > authority.size())
            return false;
        value = authority.substr(at, size);
        at += size;
        return true;
    };
    while (at < authority.size()) {
        std::uint16_t family = 0;
        std::string address;
        std::string display;
        std::string name;
        std::string data;
        if (!get16(family) || !field(address) || !field(display) || !field(name) || !field(data))
            return {};
        const bool here = family == FamilyWild || (family == FamilyLocal && address == hostname);
        if (here && (display.empty() || display == number) && name == "MIT-MAGIC-COOKIE-1")
            return data;
    }
    return {};
}

TDisplayProbe ProbeX11(const std::string& display, const std::string& cookie, const QDeadlineTimer& deadline)
{
    const TX11Address address = X11Address(display);
    if (!address.Valid)
        return {};
    TWire wire;
    if (address.Host.empty()) {
        const std::string path = "/tmp/.X11-unix/X" + address.Number;
        wire = TWire::Abstract(path);
        if (!wire.Open())
            wire = TWire::Local(path);
    } else {
        wire = TWire::Tcp(address.Host, address.Port, deadline);
    }
    if (!wire.Open())
        return {};
    // The set-up request in this machine's byte order, protocol 11.0, and the authorization.
    const std::string name = cookie.empty() ? std::string() : std::string("MIT-MAGIC-COOKIE-1");
    std::string request{'l', '\0'};
    Put16(request, 11);
    Put16(request, 0);
    Put16(request, static_cast<std::uint16_t>(name.size()));
    Put16(request, static_cast<std::uint16_t>(cookie.size()));
    Put16(request, 0);
    request.append(name).resize((request.size() + 3) / 4 * 4, '\0');
    request.append(cookie).resize((request.size() + 3) / 4 * 4, '\0');
    // Every reply, success or failure, starts with eight bytes.
    std::string reply;
    const bool answered = wire.Send(request, deadline) && wire.ReceiveAtLeast(reply, 8, deadline);
    return {answered ? TPeerAnswer::Answers : TPeerAnswer::Silent, std::move(wire)};
}

std::string WaylandSocket(const std::string& waylandDisplay, const std::string& runtimeDir)
{
    if (waylandDisplay.starts_with('/'))
        return waylandDisplay;
    return runtimeDir + '/' + (waylandDisplay.empty() ? std::string("wayland-0") : waylandDisplay);
}

TDisplayProbe ProbeWayland(const std::string& socket, const QDeadlineTimer& deadline)
{
    TDisplayProbe probe{TPeerAnswer::Unreached, TWire::Local(socket)};
    if (!probe.Wire.Open())
        return probe;
    probe.Answer = TPeerAnswer::Silent;
    // wl_display (object 1) get_registry, opcode 1, then sync, opcode 0, twelve bytes each,
    // each naming the object it makes: the globals are announced before the sync is done.
    constexpr std::uint32_t Display = 1;
    constexpr std::uint32_t Registry = 2;
    constexpr std::uint32_t Callback = 3;
    if (!probe.Wire.Send(Native(Display) + Native(12U << 16 | 1) + Native(Registry) + Native(Display)
                + Native(12U << 16) + Native(Callback),
            deadline))
        return probe;
    // The callback's done event, or the display's error or delete_id before it. Each event is
    // let go once read, so that a compositor that announces without end is held to the
    // deadline, not to this process's memory.
    std::string events;
    while (probe.Wire.ReceiveAtLeast(events, 8, deadline)) {
        const std::uint32_t object = Native32(events, 0);
        const std::size_t size = Native32(events, 4) >> 16;
        if (object == Callback || (object == Display && size >= 8)) {
            probe.Answer = TPeerAnswer::Answers;
            return probe;
        }
        if (size < 8 || !probe.Wire.ReceiveAtLeast(events, size, deadline))
            return probe;
        // wl_registry.global, opcode 0: the global's number, its interface's name as a
        // length with its closing zero and the padded bytes, and its version.
        const std::uint16_t opcode = Native32(events, 4) & 0xffff;
        if (object == Registry && opcode == 0 && size >= 16) {
            const std::size_t length = Native32(events, 12);
            if (length >= 1 && length <= size - 16)
                probe.DrawsFrames = probe.DrawsFrames
                    || std::string_view(events).substr(16, length - 1) == "zxdg_decoration_manager_v1";
        }
        events.erase(0, size);
    }
    return probe;
}
