// Emulated FTDI bridges on an emulated USB bus, at the usbfs level. The test
// process runs under umockdev's preload library: libusb (under libftdi and
// the d2xx layer, all unmodified) finds the bridges in the emulated sysfs and
// opens their /dev/bus/usb nodes, and every usbfs ioctl it makes on them is
// answered here, on umockdev's handler thread.
//
// What the emulation is not: a bridge answers at once. A real chip holds a
// short IN packet until its latency timer runs out and sends written bytes
// on at the speed of its FIFO; here queued data goes out the moment the host
// asks, so no test can show timing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmo::usbemu {

// What sits behind one channel of a bridge: it gets the bytes the host
// writes and appends its answer, which the host then reads.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void FromHost(const uint8_t *bytes, size_t count, std::vector<uint8_t> &toHost) = 0;
};

struct BridgeDescription {
    uint16_t productId = 0x6014;  // FT232H
    uint16_t bcdDevice = 0x0900;
    int channels = 1;
    std::string manufacturer = "FTDI";
    std::string product = "Test Bridge";
    std::string serial = "EMU00001";
    uint8_t bus = 1;
    std::vector<uint8_t> ports = {4};  // root hub port first; empty: a name without a port path
};

// An FT2232H-like bridge with two channels, A and B.
BridgeDescription DualBridge(std::string serial, std::vector<uint8_t> ports);

// A 93C46: 128 bytes, seen again at every multiple of 128.
constexpr size_t kEepromBytes = 128;

// One bridge on the bus. Every member may be called from the test's threads
// while the host talks to the bridge.
class Bridge {
public:
    virtual ~Bridge() = default;

    // Queues bytes for the host on a channel (0 = A).
    virtual void Feed(int channel, const std::vector<uint8_t> &bytes) = 0;
    // Every byte the host wrote to a channel since the last call, removed.
    virtual std::vector<uint8_t> TakeReceived(int channel) = 0;
    // Bytes queued for the host and not yet read.
    virtual size_t Pending(int channel) = 0;
    // With no peer, written bytes are kept for TakeReceived; with one, they
    // go to it (nullptr: back to none). With echo on, written bytes come back.
    virtual void SetPeer(int channel, Peer *peer) = 0;
    virtual void SetEcho(int channel, bool echo) = 0;

    // A stalled channel leaves its IN transfers unanswered until the host
    // gives up on them.
    virtual void SetStalled(int channel, bool stalled) = 0;
    // The channel takes only this many more written bytes, then stalls its
    // OUT transfers (SIZE_MAX: no limit).
    virtual void AcceptOnly(int channel, size_t bytes) = 0;
    // The next IN transfers of the channel hand over at most this many data
    // bytes each (SIZE_MAX: as many as fit).
    virtual void LimitInTransfer(int channel, size_t bytes) = 0;

    // The values the host last set.
    virtual int LatencyMs(int channel) = 0;
    virtual int BitMode(int channel) = 0;  // mode << 8 | mask
    // Requests seen on the control endpoint with this bRequest (vendor requests).
    virtual int VendorRequests(uint8_t request) = 0;

    virtual std::vector<uint8_t> Eeprom() = 0;
    virtual void SetEeprom(const std::vector<uint8_t> &image) = 0;

    // Interfaces claimed now, by any open file.
    virtual int Claimed() = 0;
};

class UsbTestbed {
public:
    // The process must run under libumockdev-preload; Active() says so.
    UsbTestbed();
    ~UsbTestbed();
    UsbTestbed(const UsbTestbed &) = delete;
    UsbTestbed &operator=(const UsbTestbed &) = delete;

    static bool Active();

    Bridge &Plug(const BridgeDescription &bridge);
    // Gone from the bus, with the remove uevent (or without, as where no
    // udev daemon runs). Open files then fail with ENODEV.
    void Unplug(Bridge &bridge, bool uevent = true);
    // Back in its port under a new device number, in the state of a bridge
    // just plugged in (its EEPROM kept).
    void Replug(Bridge &bridge);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The testbed of the test program, made before its first FT_* call (libusb
// notes once per process where usbfs is) and kept until exit (handles left
// open are closed by static destructors).
UsbTestbed &Testbed();

}  // namespace velmo::usbemu
