#include "usb/usb_device.h"

#include "usb/bridge_eeprom.h"
#include "usb/bridge_open.h"
#include "usb/ftdi_status.h"
#include "usb/open_bridges.h"
#include "usb/usb_timeouts.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

namespace velmo::usb {
namespace {

using Clock = std::chrono::steady_clock;

// An empty poll already waited for the bridge's latency timer; the pause
// only keeps a bridge that answers at once from spinning the loop.
constexpr auto kIdlePause = std::chrono::microseconds(250);
// Each IN transfer asks for this much; a multiple of every packet size.
constexpr int kReceiveChunk = 16384;
// Every IN packet starts with the modem and line status bytes.
constexpr int kStatusBytes = 2;
// Asking a bridge whether it is still there.
constexpr unsigned kProbeMs = 100;

struct PurgeStep {
    uint32_t bit;
    int (*flush)(ftdi_context *);
};

constexpr PurgeStep kPurgeSteps[] = {
    {FT_PURGE_RX, ftdi_tciflush},  // bytes from the device not yet read
    {FT_PURGE_TX, ftdi_tcoflush},  // bytes for the device not yet sent
};

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace

UsbDevice::UsbDevice(ftdi_context *ftdi, uint64_t key, std::string serial, OpenBridges &open)
    : m_ftdi(ftdi),
      m_key(key),
      m_serial(std::move(serial)),
      m_open(open),
      m_readMs(kDefaultReadMs),
      m_writeMs(kDefaultWriteMs) {}

UsbDevice::~UsbDevice() {
    if (m_ftdi) {
        m_transfer.Release();
        ftdi_usb_close(m_ftdi);
        ftdi_free(m_ftdi);
    }
    m_open.Give(m_key);
}

bool UsbDevice::Usable() {
    if (!m_broken) return true;
    if (m_ftdi) {
        m_transfer.Release();
        ftdi_usb_close(m_ftdi);
        ftdi_free(m_ftdi);
        m_ftdi = nullptr;
    }
    if (OpenBridge(m_key, m_serial, m_ftdi) != FT_OK) return false;
    m_ftdi->usb_write_timeout = UsbWriteTimeout(m_writeMs);
    m_received.clear();
    m_head = 0;
    m_broken = false;
    return true;
}

bool UsbDevice::HandleAlive() {
    unsigned char status[2];
    const int rc =
        libusb_control_transfer(m_ftdi->usb_dev, static_cast<uint8_t>(LIBUSB_ENDPOINT_IN) | LIBUSB_RECIPIENT_DEVICE,
                                LIBUSB_REQUEST_GET_STATUS, 0, 0, status, sizeof status, kProbeMs);
    return rc != LIBUSB_ERROR_NO_DEVICE;
}

FT_STATUS UsbDevice::Failed(FT_STATUS status) {
    if (HandleAlive()) return status;
    // Unplugged: the next call opens the bridge again if it is back.
    m_broken = true;
    return FT_IO_ERROR;
}

int UsbDevice::ReceiveTransfer(int timeoutMs) {
    if (m_head == m_received.size()) {
        m_received.clear();
        m_head = 0;
    }
    const size_t at = m_received.size();
    m_received.resize(at + kReceiveChunk);
    int got = 0;
    const int rc = m_transfer.Run(m_ftdi->usb_ctx, m_ftdi->usb_dev, static_cast<unsigned char>(m_ftdi->out_ep),
                                  m_received.data() + at, kReceiveChunk, got, static_cast<unsigned>(timeoutMs));
    // Keep the data of each packet, also of a transfer that timed out.
    const int packet = m_ftdi->max_packet_size > kStatusBytes ? static_cast<int>(m_ftdi->max_packet_size) : 64;
    size_t end = at;
    for (int offset = 0; offset < got; offset += packet) {
        const int length = std::min(packet, got - offset) - kStatusBytes;
        if (length <= 0) continue;
        std::memmove(m_received.data() + end, m_received.data() + at + offset + kStatusBytes,
                     static_cast<size_t>(length));
        end += static_cast<size_t>(length);
    }
    m_received.resize(end);
    return rc;
}

template <typename Call>
FT_STATUS UsbDevice::Carry(Call call, const uint32_t *moved) {
    if (!Usable()) return FT_IO_ERROR;
    const FT_STATUS status = call();
    if (!m_broken || (moved != nullptr && *moved != 0) || !Usable()) return status;
    return call();
}

FT_STATUS UsbDevice::Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) {
    return Carry([&] { return ReadOpen(buffer, bytes, done); }, &done);
}

FT_STATUS UsbDevice::ReadOpen(uint8_t *buffer, uint32_t bytes, uint32_t &done) {
    done = 0;
    // Each transfer is bounded by what is left of the host's time-out, so a
    // bridge that stopped answering costs that time-out and no more.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_readMs);
    for (bool first = true;; first = false) {
        const size_t take = std::min<size_t>(bytes - done, m_received.size() - m_head);
        if (take > 0) std::memcpy(buffer + done, m_received.data() + m_head, take);
        m_head += take;
        done += static_cast<uint32_t>(take);
        const int left = MillisecondsUntil(deadline);
        if (done == bytes || (left == 0 && !first)) return FT_OK;
        const size_t before = m_received.size() - m_head;
        const int rc = ReceiveTransfer(std::max(left, 1));
        if (rc == LIBUSB_ERROR_TIMEOUT) continue;  // the bytes it brought are kept
        if (rc < 0) return Failed(FtdiStatus(FtdiCall::Read, rc));
        if (m_received.size() - m_head == before && left > 0) std::this_thread::sleep_for(kIdlePause);
    }
}

FT_STATUS UsbDevice::Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) {
    done = 0;
    if (bytes > INT_MAX) return FT_INVALID_PARAMETER;
    return Carry([&] { return WriteOpen(buffer, bytes, done); }, &done);
}

FT_STATUS UsbDevice::WriteOpen(const uint8_t *buffer, uint32_t bytes, uint32_t &done) {
    done = 0;
    if (bytes == 0) return FT_OK;  // libusb would send an empty packet
    int sent = 0;
    // libusb sends the bytes as they are; its transfer just takes them mutable.
    const int rc = m_transfer.Run(m_ftdi->usb_ctx, m_ftdi->usb_dev, static_cast<unsigned char>(m_ftdi->in_ep),
                                  const_cast<uint8_t *>(buffer), static_cast<int>(bytes), sent,
                                  static_cast<unsigned>(UsbWriteTimeout(m_writeMs)));
    // A time-out is no failure: the count says how far the write got.
    done = static_cast<uint32_t>(std::max(sent, 0));
    if (rc < 0 && rc != LIBUSB_ERROR_TIMEOUT) return Failed(FtdiStatus(FtdiCall::Write, rc));
    return FT_OK;
}

FT_STATUS UsbDevice::Purge(uint32_t mask) {
    return Carry([&]() -> FT_STATUS {
        for (const PurgeStep &step : kPurgeSteps) {
            if (!(mask & step.bit)) continue;
            const int rc = step.flush(m_ftdi);
            if (rc < 0) return Failed(FtdiStatus(FtdiCall::Purge, rc));
            if (step.bit == FT_PURGE_RX)
                m_received.erase(m_received.begin() + static_cast<ptrdiff_t>(m_head), m_received.end());
        }
        return FT_OK;
    });
}

FT_STATUS UsbDevice::SetTimeouts(uint32_t readMs, uint32_t writeMs) {
    return Carry([&] {
        if (!HandleAlive()) return Failed(FT_IO_ERROR);
        m_readMs = readMs;
        m_writeMs = writeMs;
        return FT_STATUS{FT_OK};
    });
}

FT_STATUS UsbDevice::ResetDevice() {
    return Carry([&] {
        const int rc = ftdi_usb_reset(m_ftdi);
        if (rc < 0) return Failed(FtdiStatus(FtdiCall::Reset, rc));
        m_received.erase(m_received.begin() + static_cast<ptrdiff_t>(m_head), m_received.end());
        return FT_STATUS{FT_OK};
    });
}

FT_STATUS UsbDevice::EeRead(FT_PROGRAM_DATA &data) {
    return Carry([&] {
        const FT_STATUS status = ReadEeprom(m_ftdi, data);
        return status == FT_OK ? status : Failed(status);
    });
}

// libftdi sets the latency timer to its own value after writing the EEPROM.
FT_STATUS UsbDevice::EeProgram(const FT_PROGRAM_DATA &data) {
    return Carry([&] {
        FT_STATUS status = ProgramEeprom(m_ftdi, data);
        if (status == FT_INVALID_PARAMETER) return status;
        if (ftdi_set_latency_timer(m_ftdi, kLatencyMs) < 0 && status == FT_OK) status = FT_EEPROM_WRITE_FAILED;
        return status == FT_OK ? status : Failed(status);
    });
}

// Closing the handle of an unplugged bridge succeeds: nothing is left open.
FT_STATUS UsbDevice::Close() {
    if (!m_ftdi) return FT_OK;
    const bool alive = !m_broken && HandleAlive();
    m_transfer.Release();
    // ftdi_usb_close lets go of the handle even when it fails.
    const int rc = ftdi_usb_close(m_ftdi);
    ftdi_free(m_ftdi);
    m_ftdi = nullptr;
    return alive ? FtdiStatus(FtdiCall::Close, rc) : FT_STATUS{FT_OK};
}

}  // namespace velmo::usb
