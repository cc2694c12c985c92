// The chip side of an emulated bridge: its channels' queues, the vendor
// requests of its control endpoint, its EEPROM, and the bulk packets with
// the two modem-status bytes at the head of each 512-byte IN packet.
// Safe to call from umockdev's handler thread and the test's threads.
#pragma once

#include "usb_testbed.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace velmo::usbemu {

class BridgeChip final : public Bridge {
public:
    explicit BridgeChip(BridgeDescription bridge);

    const BridgeDescription &Bridge() const { return m_spec; }
    const std::vector<uint8_t> &Descriptors() const { return m_descriptors; }
    // The state after power-on: queues empty, latency 16 ms, bit mode reset.
    void PowerOn();

    // A control transfer. `data` holds wLength bytes (OUT) or room for them
    // (IN). Returns the IN bytes written, 0 for OUT, -1 to stall the request.
    int Control(const uint8_t setup[8], uint8_t *data);
    // Takes written bytes; returns how many it took (fewer: the channel
    // stalls the rest).
    size_t BulkOut(int channel, const uint8_t *data, size_t length);
    // Fills one IN transfer; -1 while the channel is stalled.
    int BulkIn(int channel, uint8_t *data, size_t length);
    // The channel of a bulk endpoint, or -1.
    int ChannelOf(uint8_t endpoint) const;

    void Feed(int channel, const std::vector<uint8_t> &bytes) override;
    std::vector<uint8_t> TakeReceived(int channel) override;
    size_t Pending(int channel) override;
    void SetPeer(int channel, Peer *peer) override;
    void SetEcho(int channel, bool echo) override;
    void SetStalled(int channel, bool stalled) override;
    void AcceptOnly(int channel, size_t bytes) override;
    void LimitInTransfer(int channel, size_t bytes) override;
    int LatencyMs(int channel) override;
    int BitMode(int channel) override;
    int VendorRequests(uint8_t request) override;
    std::vector<uint8_t> Eeprom() override;
    void SetEeprom(const std::vector<uint8_t> &image) override;
    int Claimed() override { return m_claimed; }
    void SetClaimed(int claimed) { m_claimed = claimed; }

private:
    struct Channel {
        std::deque<uint8_t> toHost;
        std::vector<uint8_t> received;
        Peer *peer = nullptr;
        bool echo = false;
        bool stalled = false;
        size_t acceptLeft = SIZE_MAX;
        size_t inLimit = SIZE_MAX;
        int latencyMs = 16;
        int bitMode = 0;
    };
    int Vendor(uint8_t request, uint16_t value, uint16_t index, uint8_t *data, uint16_t length);
    Channel &ChannelAt(int channel) { return m_channels.at(static_cast<size_t>(channel)); }

    const BridgeDescription m_spec;
    const std::vector<uint8_t> m_descriptors;
    std::mutex m_mutex;
    std::vector<Channel> m_channels;
    std::map<uint8_t, int> m_vendorRequests;
    std::vector<uint8_t> m_eeprom;
    std::atomic<int> m_claimed = 0;
};

}  // namespace velmo::usbemu
