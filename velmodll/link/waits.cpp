// The status waits. Each polls without pausing and is bounded by a count of
// status reads; the counts and codes are in the tables below.
#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "velmo/protocol/status.h"
#include "velmodll.h"

namespace velmo {

namespace {

// A wait on one flag of the FIFO status word, the channel's own.
struct FifoWait {
    uint16_t ChannelStatusBits::*flag;
    bool untilSet;    // ends when the flag is set (else when it is clear)
    int reads;        // reads at most
    int32_t timeout;  // code after the last read showed the flag unmet
};

constexpr FifoWait kCdNotHalfFull{&ChannelStatusBits::cdHalfFull, false, 30, RC_COMMAND_FIFO_FULL};
constexpr FifoWait kRbNotEmpty{&ChannelStatusBits::rbEmpty, false, 300, RC_NO_REPLY};
constexpr FifoWait kRbHalfFull{&ChannelStatusBits::rbHalfFull, true, 30, RC_TRANSFER_FAILED};

constexpr int kWsReads = 30;  // the last of them cannot succeed
constexpr int kDrainPasses = 1024;

// The controller's two status words; 0xFFFF (every flag set) when the read
// fails.
uint16_t ReadFifoStatus(FT_HANDLE handle, int32_t *result) { return ReadBusWord(handle, BUS_FIFO_STATUS, result); }
uint16_t ReadFrameStatus(FT_HANDLE handle, int32_t *result) { return ReadBusWord(handle, BUS_FRAME_STATUS, result); }

// The status flags of the channel a channel flag selects (its lowest byte).
const ChannelStatusBits &BitsOf(int channel) { return kChannelStatusBits[(channel & 0xFF) != 0 ? 1 : 0]; }

int32_t WaitOnFifo(FT_HANDLE handle, int channel, const FifoWait &wait) {
    const uint16_t mask = BitsOf(channel).*wait.flag;
    int32_t result = RC_OK;
    uint16_t status = ReadFifoStatus(handle, &result);
    if (result == RC_DEVICE_ERROR) return result;
    for (int reads = 1;; ++reads) {
        if (result == RC_TRANSFER_FAILED) return result;
        if (((status & mask) != 0) == wait.untilSet) return result;
        if (reads == wait.reads) return wait.timeout;
        status = ReadFifoStatus(handle, &result);
        if (result == RC_DEVICE_ERROR) return result;
    }
}

}  // namespace
}  // namespace velmo

using namespace velmo;

int32_t VELMO_CALL VELMO_WaitForCDFIFONotHalfFull(FT_HANDLE handle, int channel) {
    const DeviceLock lock(handle);
    return WaitOnFifo(handle, channel, kCdNotHalfFull);
}

int32_t VELMO_CALL VELMO_WaitForRBFIFONotEmpty(FT_HANDLE handle, int channel) {
    const DeviceLock lock(handle);
    return WaitOnFifo(handle, channel, kRbNotEmpty);
}

int32_t VELMO_CALL VELMO_WaitForRBFIFOHalfFull(FT_HANDLE handle, int channel) {
    const DeviceLock lock(handle);
    return WaitOnFifo(handle, channel, kRbHalfFull);
}

// Counts each read before testing it: a clear flag counts only on reads 1 to
// 29, and the 30th read ends the wait with 12 whatever it shows.
int32_t VELMO_CALL VELMO_WaitForWSISSAME(FT_HANDLE handle, int channel) {
    const DeviceLock lock(handle);
    const uint16_t mask = BitsOf(channel).wsNotSame;
    int32_t result = RC_OK;
    uint16_t status = ReadFrameStatus(handle, &result);
    if (result == RC_DEVICE_ERROR) return result;
    for (int reads = 1;; ++reads) {
        if (result == RC_TRANSFER_FAILED) return result;
        if ((status & mask) == 0) return reads < kWsReads ? RC_OK : RC_NOT_ACKNOWLEDGED;
        if (reads == kWsReads) return RC_NOT_ACKNOWLEDGED;
        status = ReadFrameStatus(handle, &result);
        if (result == RC_DEVICE_ERROR) return result;
    }
}

// Drains the channel's RB FIFO, one word per pass, until its empty flag sets.
int32_t VELMO_CALL VELMO_WaitForRBFIFOEmpty(FT_HANDLE handle, int channel) {
    const DeviceLock lock(handle);
    const uint16_t emptyMask = BitsOf(channel).rbEmpty;
    for (int pass = 0; pass < kDrainPasses; ++pass) {
        int32_t result = RC_OK;
        const uint16_t status = ReadFifoStatus(handle, &result);
        if (result == RC_DEVICE_ERROR || result == RC_TRANSFER_FAILED) return result;
        if (status & emptyMask) return result;
        ReadChannelWord(handle, channel, &result);
        if (result == RC_DEVICE_ERROR || result == RC_TRANSFER_FAILED) return result;
    }
    return RC_TRANSFER_FAILED;
}
