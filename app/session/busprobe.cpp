#include "app/session/busprobe.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <string_view>

namespace {

// A message this long is no bus's answer to Hello or to a request for an address.
constexpr std::size_t MaxMessage = 1 << 20;

// The message types and header fields a probe reads.
constexpr char MethodReturn = 2;
constexpr char Error = 3;
constexpr char ReplySerialField = 5;

std::size_t Align(std::size_t offset, std::size_t to)
{
    return (offset + to - 1) / to * to;
}

void Put32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

void Pad(std::string& bytes, std::size_t to)
{
    bytes.resize(Align(bytes.size(), to), '\0');
}

// A header field whose value is a string or an object path.
void PutField(std::string& bytes, char code, char type, const std::string& value)
{
    Pad(bytes, 8);
    bytes.push_back(code);
    bytes.append({'\1', type, '\0'});
    Pad(bytes, 4);
    Put32(bytes, static_cast<std::uint32_t>(value.size()));
    bytes.append(value).push_back('\0');
}

// A message as it came, read in its own byte order.
class TMessage {
public:
    explicit TMessage(std::string_view bytes)
        : FBytes(bytes)
        , FBig(!bytes.empty() && bytes[0] == 'B')
    {
    }

    std::uint32_t Get32(std::size_t offset) const
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(FBytes[offset + i]);
            value |= static_cast<std::uint32_t>(byte) << (FBig ? (3 - i) * 8 : i * 8);
        }
        return value;
    }

    // Its whole length once the fixed part has arrived; 0 for bytes that are no message.
    std::size_t Length() const
    {
        if (FBytes.size() < 16 || (FBytes[0] != 'l' && FBytes[0] != 'B') || FBytes[3] != 1)
            return 0;
        const std::size_t fields = Get32(12);
        const std::size_t body = Get32(4);
        if (fields > MaxMessage || body > MaxMessage)
            return 0;
        return Align(16 + fields, 8) + body;
    }

    char Type() const { return FBytes[1]; }

    // The serial it replies to, 0 when none or when its header cannot be read.
    std::uint32_t ReplySerial() const
    {
        const std::size_t end = 16 + Get32(12);
        std::size_t at = 16;
        while (at < end) {
            at = Align(at, 8);
            if (at + 3 > end)
                return 0;
            const char code = FBytes[at];
            const std::size_t signature = static_cast<std::uint8_t>(FBytes[at + 1]);
            if (signature != 1 || at + 4 > end)
                return 0;
            const char type = FBytes[at + 2];
            at += 4;
            if (type == 'u') {
                at = Align(at, 4);
                if (at + 4 > end)
                    return 0;
                if (code == ReplySerialField)
                    return Get32(at);
                at += 4;
            } else if (type == 's' || type == 'o') {
                at = Align(at, 4);
                if (at + 4 > end)
                    return 0;
                at += 4 + Get32(at) + 1;
            } else if (type == 'g') {
                at += 1 + static_cast<std::uint8_t>(FBytes[at]) + 1;
            } else {
                return 0;
            }
        }
        return 0;
    }

    // The string a reply of signature "s" or "v" holding a string carries; nothing for another body.
    std::optional<std::string> BodyString() const
    {
        std::size_t at = Align(16 + Get32(12), 8);
        if (FBytes.size() < at + 4)
            return std::nullopt;
        const std::size_t size = Get32(at);
        if (FBytes.size() < at + 4 + size)
            return std::nullopt;
        return std::string(FBytes.substr(at + 4, size));
    }

private:
    std::string_view FBytes;
    bool FBig;
};

// The hex digits of text, as the authentication line names the user.
std::string Hex(const std::string& text)
{
    return QByteArray::fromStdString(text).toHex().toStdString();
}

} // namespace

std::vector<TBusAddress> BusAddresses(const std::string& text)
{
    std::vector<TBusAddress> addresses;
    for (const QByteArray& entry : QByteArray::fromStdString(text).split(';')) {
        if (entry.isEmpty())
            continue;
        const qsizetype colon = entry.indexOf(':');
        if (colon <= 0)
            return {};
        TBusAddress address{entry.left(colon).toStdString(), {}};
        for (const QByteArray& pair : entry.mid(colon + 1).split(',')) {
            const qsizetype equals = pair.indexOf('=');
            if (pair.isEmpty())
                continue;
            if (equals <= 0)
                return {};
            // Values carry their special bytes as %XX escapes.
            address.Keys[pair.left(equals).toStdString()]
                = QByteArray::fromPercentEncoding(pair.mid(equals + 1)).toStdString();
        }
        addresses.push_back(std::move(address));
    }
    return addresses;
}

std::string BusMethodCall(std::uint32_t serial, const std::string& destination, const std::string& path,
    const std::string& interface, const std::string& member)
{
    std::string fields;
    PutField(fields, 1, 'o', path);
    PutField(fields, 2, 's', interface);
    PutField(fields, 3, 's', member);
    PutField(fields, 6, 's', destination);
    std::string message{'l', '\1', '\0', '\1'};
    Put32(message, 0); // no body
    Put32(message, serial);
    Put32(message, static_cast<std::uint32_t>(fields.size()));
    message.append(fields);
    Pad(message, 8);
    return message;
}

TBusProbe::TBusProbe(const std::string& addresses, unsigned uid, const QDeadlineTimer& deadline,
    const std::optional<TBusCall>& call)
{
    for (const TBusAddress& address : BusAddresses(addresses)) {
        const auto value = [&address](const std::string& key) {
            const auto found = address.Keys.find(key);
            return found == address.Keys.end() ? std::string() : found->second;
        };
        if (address.Transport == "unix" && address.Keys.contains("path"))
            FWire = TWire::Local(value("path"));
        else if (address.Transport == "unix" && address.Keys.contains("abstract"))
            FWire = TWire::Abstract(value("abstract"));
        else if (address.Transport == "tcp")
            FWire = TWire::Tcp(value("host").empty() ? "localhost" : value("host"), value("port"), deadline);
        else if (address.Transport == "unixexec" || address.Transport == "nonce-tcp"
            || address.Transport == "autolaunch" || address.Transport == "launchd") {
            FAnswer = TBusAnswer::Unprobed;
            return;
        }
        // A client takes the first address that takes the connection, and keeps to it.
        if (FWire.Open()) {
            FAnswer = Handshake(uid, call, deadline) ? TBusAnswer::Answers : TBusAnswer::Silent;
            return;
        }
    }
}

TBusAnswer TBusProbe::Answer() const
{
    return FAnswer;
}

const std::optional<std::string>& TBusProbe::Reply() const
{
    return FReply;
}

bool TBusProbe::Handshake(unsigned uid, const std::optional<TBusCall>& call, const QDeadlineTimer& deadline)
{
    constexpr std::uint32_t HelloSerial = 1;
    constexpr std::uint32_t CallSerial = 2;
    // A client's first byte is a zero; then the authentication as this user and, without
    // waiting for its OK, all that follows it, as sd-bus sends them: one round trip instead
    // of three. A bus that rejects the authentication hangs up at BEGIN, reading none of
    // the messages.
    std::string bytes = std::string(1, '\0') + "AUTH EXTERNAL " + Hex(std::to_string(uid)) + "\r\nBEGIN\r\n"
        + BusMethodCall(
            HelloSerial, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
    if (call)
        bytes += BusMethodCall(CallSerial, call->Destination, call->Path, call->Interface, call->Member);
    if (!FWire.Send(bytes, deadline))
        return false;
    std::string received;
    std::size_t end = 0;
    while ((end = received.find("\r\n")) == std::string::npos) {
        if (received.size() > 512 || !FWire.ReceiveAtLeast(received, received.size() + 1, deadline))
            return false;
    }
    if (!received.starts_with("OK "))
        return false;
    received.erase(0, end + 2);
    bool hello = false;
    bool called = !call;
    // The replies are told apart by the serial they answer, in whatever order they come.
    while (!hello || !called) {
        if (!FWire.ReceiveAtLeast(received, 16, deadline))
            return hello;
        const std::size_t length = TMessage(received).Length();
        if (length == 0 || !FWire.ReceiveAtLeast(received, length, deadline))
            return hello;
        const std::string message = received.substr(0, length);
        received.erase(0, length);
        const TMessage reply(message);
        if (reply.Type() != MethodReturn && reply.Type() != Error)
            continue;
        // An error is an answer too: there is no such service, or it cannot say.
        if (reply.ReplySerial() == HelloSerial) {
            hello = true;
        } else if (reply.ReplySerial() == CallSerial) {
            called = true;
            FReply = reply.Type() == Error ? std::string() : reply.BodyString();
        }
    }
    return true;
}
