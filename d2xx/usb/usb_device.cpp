#include "usb/usb_device.h"

#include "usb/bridge_eeprom.h"
#include "usb/ftdi_status.h"
#include "usb/usb_timeouts.h"

#include <ftdi.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace velmo::usb {
namespace {

// An empty poll already waited for the bridge's latency timer; the pause
// only keeps a bridge that answers at once from spinning the loop.
constexpr auto kIdlePause = std::chrono::microseconds(250);

struct PurgeStep {
    uint32_t bit;
    int (*flush)(ftdi_context *);
};

constexpr PurgeStep kPurgeSteps[] = {
    {FT_PURGE_RX, ftdi_tciflush},  // bytes from the device not yet read
    {FT_PURGE_TX, ftdi_tcoflush},  // bytes for the device not yet sent
};

}  // namespace

UsbDevice::UsbDevice(ftdi_context *ftdi) : m_ftdi(ftdi), m_readMs(kDefaultReadMs) {}

UsbDevice::~UsbDevice() {
    if (m_open) ftdi_usb_close(m_ftdi);
    ftdi_free(m_ftdi);
}

FT_STATUS UsbDevice::Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) {
    done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_readMs);
    while (done < bytes) {
        const int asked = static_cast<int>(std::min<uint32_t>(bytes - done, INT_MAX));
        const int got = ftdi_read_data(m_ftdi, buffer + done, asked);
        if (got < 0) return FtdiStatus(FtdiCall::Read, got);
        done += static_cast<uint32_t>(got);
        if (done == bytes || std::chrono::steady_clock::now() >= deadline) break;
        if (got == 0) std::this_thread::sleep_for(kIdlePause);
    }
    return FT_OK;
}

FT_STATUS UsbDevice::Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) {
    done = 0;
    if (bytes > INT_MAX) return FT_INVALID_PARAMETER;
    const int sent = ftdi_write_data(m_ftdi, buffer, static_cast<int>(bytes));
    if (sent < 0) return FtdiStatus(FtdiCall::Write, sent);
    done = static_cast<uint32_t>(sent);
    return FT_OK;
}

FT_STATUS UsbDevice::Purge(uint32_t mask) {
    for (const PurgeStep &step : kPurgeSteps) {
        if (!(mask & step.bit)) continue;
        const int rc = step.flush(m_ftdi);
        if (rc < 0) return FtdiStatus(FtdiCall::Purge, rc);
    }
    return FT_OK;
}

FT_STATUS UsbDevice::SetTimeouts(uint32_t readMs, uint32_t writeMs) {
    m_readMs = readMs;
    m_ftdi->usb_write_timeout = UsbWriteTimeout(writeMs);
    return FT_OK;
}

FT_STATUS UsbDevice::ResetDevice() { return FtdiStatus(FtdiCall::Reset, ftdi_usb_reset(m_ftdi)); }

FT_STATUS UsbDevice::EeRead(FT_PROGRAM_DATA &data) { return ReadEeprom(m_ftdi, data); }

FT_STATUS UsbDevice::EeProgram(const FT_PROGRAM_DATA &data) { return ProgramEeprom(m_ftdi, data); }

FT_STATUS UsbDevice::Close() {
    m_open = false;  // ftdi_usb_close lets go of the handle even when it fails
    return FtdiStatus(FtdiCall::Close, ftdi_usb_close(m_ftdi));
}

}  // namespace velmo::usb
