/*
 * Plays the chip at the far end of an emulated USB bridge. Control answers standard requests from
 * descriptors built once in the constructor and passes vendor requests on to Vendor, while BulkOut
 * and BulkIn move the data. Written bytes go to the channel's peer if it has one and otherwise
 * wait for TakeReceived; peer answers, echoed bytes and Feed all join the one queue that BulkIn
 * drains into packets. Tests steer stalls and limits through setters on the same channel state, so
 * the methods that touch channels, EEPROM or request counts hold m_mutex.
 */
#include "bridge_chip.h"

#include "usb_descriptors.h"

#include <algorithm>
#include <utility>

namespace velmo::usbemu {
namespace {

// The vendor requests of the bridge's control endpoint.
enum : uint8_t {
    kReset = 0x00,  // value 0: reset, 1: drop bytes from the host, 2: drop bytes for the host
    kPollModemStatus = 0x05,
    kSetLatency = 0x09,
    kGetLatency = 0x0A,
    kSetBitMode = 0x0B,
    kReadPins = 0x0C,
    kReadEeprom = 0x90,
    kWriteEeprom = 0x91,
    kEraseEeprom = 0x92,
};
constexpr uint16_t kDropToHost = 2;

// Modem status, then line status (transmitter empty).
constexpr uint8_t kStatusBytes[2] = {0x01, 0x60};

}  // namespace

// The serial is given without a channel letter: "EMU2" is listed as "EMU2A" and "EMU2B". `ports`
// is the path from the root port through any hubs.
BridgeDescription DualBridge(std::string serial, std::vector<uint8_t> ports) {
    BridgeDescription bridge;
    bridge.productId = 0x6010;
    bridge.bcdDevice = 0x0700;
    bridge.channels = 2;
    bridge.product = "Dual Test Bridge";
    bridge.serial = std::move(serial);
    bridge.ports = std::move(ports);
    return bridge;
}

// The descriptors and channels are made from m_spec, because the parameter has been moved from by
// then; m_spec must therefore stay declared ahead of them in the class.
BridgeChip::BridgeChip(BridgeDescription bridge)
    : m_spec(std::move(bridge)),
      m_descriptors(BridgeDescriptors(m_spec)),
      m_channels(static_cast<size_t>(m_spec.channels)),
      m_eeprom(kEepromBytes, 0xFF) {}

// The peer and the echo setting survive, being the test's wiring and not the chip's state. Stalls,
// limits, both queues, latency and bit mode go back to their defaults; EEPROM and request counts
// are not touched.
void BridgeChip::PowerOn() {
    std::lock_guard lock(m_mutex);
    for (Channel &c : m_channels) {
        Peer *peer = c.peer;
        const bool echo = c.echo;
        c = Channel{};
        c.peer = peer;
        c.echo = echo;
    }
}

int BridgeChip::Control(const uint8_t setup[8], uint8_t *data) {
    const uint8_t type = setup[0];
    const uint8_t request = setup[1];
    // The 16-bit setup fields arrive low byte first: bytes 0x02, 0x03 make 0x0302, which asks for
    // string descriptor 2.
    const auto value = static_cast<uint16_t>(setup[2] | setup[3] << 8);
    const auto index = static_cast<uint16_t>(setup[4] | setup[5] << 8);
    const auto length = static_cast<uint16_t>(setup[6] | setup[7] << 8);
    // An answer is cut to the length the host asked for. Hosts rely on this when they read the
    // head of a configuration descriptor to learn its full size.
    auto reply = [&](const std::vector<uint8_t> &bytes) {
        const size_t n = std::min<size_t>(bytes.size(), length);
        std::copy_n(bytes.begin(), n, data);
        return static_cast<int>(n);
    };
    // Bits 5 and 6 hold the request's type. Direction and recipient are masked out, so 0x40 and
    // 0xC0 both reach Vendor.
    switch (type & 0x60) {
    case 0x00:  // standard
        // m_descriptors is one run of bytes: the device descriptor in the first 18, the
        // configuration in the rest.
        if (request == 6 && value >> 8 == 1) return reply({m_descriptors.begin(), m_descriptors.begin() + 18});
        if (request == 6 && value >> 8 == 2) return reply({m_descriptors.begin() + 18, m_descriptors.end()});
        if (request == 6 && value >> 8 == 3) {
            const std::vector<uint8_t> text = StringDescriptor(m_spec, static_cast<uint8_t>(value));
            return text.empty() ? -1 : reply(text);
        }
        if (request == 8) return reply({1});     // GET_CONFIGURATION
        if (request == 0) return reply({0, 0});  // GET_STATUS
        return 0;
    case 0x40: return Vendor(request, value, index, data, length);
    default: return -1;
    }
}

int BridgeChip::Vendor(uint8_t request, uint16_t value, uint16_t index, uint8_t *data, uint16_t length) {
    std::lock_guard lock(m_mutex);
    ++m_vendorRequests[request];
    // Channel requests carry the channel in the low byte of wIndex (1 = A).
    const int channel = std::clamp((index & 0xFF) - 1, 0, m_spec.channels - 1);
    // The clamp keeps the channel in range: wIndex 0 or 1 means the first channel, and 2 means the
    // second on a dual bridge but the first on a single one. EEPROM requests use wIndex as an
    // address and ignore `c`.
    Channel &c = ChannelAt(channel);
    auto reply = [&](std::initializer_list<uint8_t> bytes) {
        const size_t n = std::min<size_t>(bytes.size(), length);
        std::copy_n(bytes.begin(), n, data);
        return static_cast<int>(n);
    };
    switch (request) {
    case kReset:
        // Written bytes reach the far side at once, so only the bytes for
        // the host can be dropped.
        if (value == 0 || value == kDropToHost) c.toHost.clear();
        return 0;
    case kPollModemStatus: return reply({kStatusBytes[0], kStatusBytes[1]});
    case kSetLatency:
        if ((value & 0xFF) == 0) return -1;  // the chips refuse 0
        c.latencyMs = value & 0xFF;
        return 0;
    case kGetLatency: return reply({static_cast<uint8_t>(c.latencyMs)});
    case kSetBitMode: c.bitMode = value; return 0;
    case kReadPins: return reply({0});
    case kReadEeprom: {
        // wIndex counts 16-bit words: word 3 is bytes 6 and 7, low byte first. Addresses past the
        // end wrap around.
        const size_t at = (index * 2u) % kEepromBytes;
        return reply({m_eeprom[at], m_eeprom[at + 1]});
    }
    case kWriteEeprom: {
        const size_t at = (index * 2u) % kEepromBytes;
        m_eeprom[at] = static_cast<uint8_t>(value);
        m_eeprom[at + 1] = static_cast<uint8_t>(value >> 8);
        return 0;
    }
    case kEraseEeprom: std::fill(m_eeprom.begin(), m_eeprom.end(), uint8_t{0xFF}); return 0;
    default: return 0;  // baud rate, line and flow settings, special characters
    }
}

size_t BridgeChip::BulkOut(int channel, const uint8_t *data, size_t length) {
    std::lock_guard lock(m_mutex);
    Channel &c = ChannelAt(channel);
    const size_t taken = std::min(length, c.acceptLeft);
    // SIZE_MAX stands for no limit and is not counted down. After AcceptOnly(100), a write of 64
    // leaves 36, and the next write of 64 has 36 taken.
    if (c.acceptLeft != SIZE_MAX) c.acceptLeft -= taken;
    if (c.peer != nullptr) {
        std::vector<uint8_t> answer;
        // Called with m_mutex held, so a peer must answer through `answer`; calling back into the
        // bridge from here would deadlock.
        c.peer->FromHost(data, taken, answer);
        c.toHost.insert(c.toHost.end(), answer.begin(), answer.end());
    } else {
        c.received.insert(c.received.end(), data, data + taken);
    }
    if (c.echo) c.toHost.insert(c.toHost.end(), data, data + taken);
    return taken;
}

int BridgeChip::BulkIn(int channel, uint8_t *data, size_t length) {
    std::lock_guard lock(m_mutex);
    Channel &c = ChannelAt(channel);
    if (c.stalled) return -1;
    // A copy, so the limit applies afresh to every transfer, unlike acceptLeft, which is used up.
    size_t limit = c.inLimit;
    size_t n = 0;
    // Packet after packet until one is short, as the chip sends them.
    while (n + sizeof kStatusBytes <= length) {
        data[n++] = kStatusBytes[0];
        data[n++] = kStatusBytes[1];
        // A 512-byte packet carries 510 bytes of data. With 600 queued and room for 1024, the
        // packets hold 510 and 90, and 604 bytes are returned. An empty queue still gives the two
        // status bytes.
        const size_t room = std::min<size_t>(kMaxPacket - sizeof kStatusBytes, length - n);
        const size_t take = std::min({room, c.toHost.size(), limit});
        std::copy_n(c.toHost.begin(), take, data + n);
        c.toHost.erase(c.toHost.begin(), c.toHost.begin() + static_cast<std::ptrdiff_t>(take));
        n += take;
        limit -= take;
        if (take < kMaxPacket - sizeof kStatusBytes) break;
    }
    return static_cast<int>(n);
}

// Odd IN and even OUT endpoints form the pairs: 0x81 and 0x02 are channel 0, 0x83 and 0x04 channel
// 1. A number of the wrong parity, such as 0x82, gives -1.
int BridgeChip::ChannelOf(uint8_t endpoint) const {
    const int number = endpoint & 0x0F;
    const int channel = (endpoint & 0x80) ? (number - 1) / 2 : (number - 2) / 2;
    const bool matches = (endpoint & 0x80) ? number % 2 == 1 : number % 2 == 0 && number >= 2;
    return matches && channel < m_spec.channels ? channel : -1;
}

void BridgeChip::Feed(int channel, const std::vector<uint8_t> &bytes) {
    std::lock_guard lock(m_mutex);
    Channel &c = ChannelAt(channel);
    c.toHost.insert(c.toHost.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> BridgeChip::TakeReceived(int channel) {
    std::lock_guard lock(m_mutex);
    // Taking and emptying happen under one lock, so bytes written meanwhile are neither lost nor
    // returned twice.
    return std::exchange(ChannelAt(channel).received, {});
}

size_t BridgeChip::Pending(int channel) {
    std::lock_guard lock(m_mutex);
    return ChannelAt(channel).toHost.size();
}

void BridgeChip::SetPeer(int channel, Peer *peer) {
    std::lock_guard lock(m_mutex);
    ChannelAt(channel).peer = peer;
}

void BridgeChip::SetEcho(int channel, bool echo) {
    std::lock_guard lock(m_mutex);
    ChannelAt(channel).echo = echo;
}

void BridgeChip::SetStalled(int channel, bool stalled) {
    std::lock_guard lock(m_mutex);
    ChannelAt(channel).stalled = stalled;
}

void BridgeChip::AcceptOnly(int channel, size_t bytes) {
    std::lock_guard lock(m_mutex);
    ChannelAt(channel).acceptLeft = bytes;
}

void BridgeChip::LimitInTransfer(int channel, size_t bytes) {
    std::lock_guard lock(m_mutex);
    ChannelAt(channel).inLimit = bytes;
}

int BridgeChip::LatencyMs(int channel) {
    std::lock_guard lock(m_mutex);
    return ChannelAt(channel).latencyMs;
}

int BridgeChip::BitMode(int channel) {
    std::lock_guard lock(m_mutex);
    return ChannelAt(channel).bitMode;
}

int BridgeChip::VendorRequests(uint8_t request) {
    std::lock_guard lock(m_mutex);
    const auto it = m_vendorRequests.find(request);
    return it == m_vendorRequests.end() ? 0 : it->second;
}

std::vector<uint8_t> BridgeChip::Eeprom() {
    std::lock_guard lock(m_mutex);
    return m_eeprom;
}

void BridgeChip::SetEeprom(const std::vector<uint8_t> &image) {
    std::lock_guard lock(m_mutex);
    m_eeprom = image;
    // Shorter images are filled up with the erased value and longer ones cut, because Vendor
    // indexes up to kEepromBytes without a check.
    m_eeprom.resize(kEepromBytes, 0xFF);
}

}  // namespace velmo::usbemu
