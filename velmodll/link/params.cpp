// Numeric parameter access by address: flow control before a frame, the
// acknowledgement wait after it, resends, and the reply checksum.
#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "link/driver.h"
#include "link/frame_builders.h"
#include "velmodll.h"

#include <cstring>

namespace velmo {

namespace {

constexpr int kWriteAttempts = 4;
// Fresh acceptance waits after one whose status read failed.
constexpr int kStatusRereads = 3;
constexpr int kReadResends = 3;
constexpr uint32_t kPurgeBoth = FT_PURGE_RX | FT_PURGE_TX;

constexpr int kUserAreaBase = 352;
constexpr int kUserAreaWords = 100;

bool IsFailedSend(int32_t result) { return result == RC_DEVICE_ERROR || result == RC_TRANSFER_FAILED; }

// Words a value of this access kind takes in the user area; 0 for a kind
// that names no frame on this side.
uint32_t UserWidth(uint32_t access, bool write) {
    switch (access) {
    case ACCESS_16: return 1;
    case ACCESS_32: return 2;
    case ACCESS_64: return 4;
    case ACCESS_TRIGGER: return write ? 1 : 0;
    default: return write && IsBlockAccess(access) ? BlockWordCount(access) : 0;
    }
}

bool UserAreaFits(int index, uint32_t access, bool write) {
    const uint32_t width = UserWidth(access, write);
    return index >= 0 && index < kUserAreaWords && width != 0 && width <= static_cast<uint32_t>(kUserAreaWords - index);
}

// Reads the reply's data words (low word first) and checks them against the
// checksum word that follows. Returns the code of the first failing read, or
// 0 with `matches` telling whether the sum checked.
int32_t ReadReply(FT_HANDLE handle, int channel, uint32_t access, uint16_t header, uint16_t *words, int count,
                  bool &matches) {
    int32_t result = RC_OK;
    if (access == ACCESS_16) {
        words[0] = ReadChannelWord(handle, channel, &result);
        if (result != RC_OK) return result;
    } else {
        for (int i = 0; i < count; i += 2) {
            const uint32_t value = ReadChannelDword(handle, channel, &result);
            if (result != RC_OK) return result;
            words[i] = static_cast<uint16_t>(value);
            words[i + 1] = static_cast<uint16_t>(value >> 16);
        }
    }
    const uint16_t checksum = ReadChannelWord(handle, channel, &result);
    if (result != RC_OK) return result;
    uint16_t sum = header;
    for (int i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + words[i]);
    matches = sum == checksum;
    return RC_OK;
}

void StoreValue(void *value, uint32_t access, const uint16_t *words) {
    if (access == ACCESS_16) {
        std::memcpy(value, words, sizeof(uint16_t));
        return;
    }
    const uint32_t low = words[0] | static_cast<uint32_t>(words[1]) << 16;
    if (access == ACCESS_32) {
        std::memcpy(value, &low, sizeof low);
        return;
    }
    // Two 32-bit halves, the high half in element 0.
    const uint32_t halves[2] = {words[2] | static_cast<uint32_t>(words[3]) << 16, low};
    std::memcpy(value, halves, sizeof halves);
}

int WordsOf(uint32_t access) { return ReadFrameOf(access)->replyWords; }

}  // namespace

}  // namespace velmo

using namespace velmo;

int32_t VELMO_CALL VELMO_SetParam(FT_HANDLE handle, int axis, int address, void *value, uint32_t access, int channel) {
    const DeviceLock lock(handle);
    if (handle == nullptr) return RC_DEVICE_ERROR;
    // The frames of the 16-, 32- and 64-bit kinds and of a block carry the
    // value; a trigger has none, and a kind that names no frame is refused
    // after the wait.
    const bool readsValue = IsReadAccess(access) || IsBlockAccess(access);
    if (!WriteFits(axis, address, access) || (value == nullptr && readsValue)) return RC_BAD_ARGUMENT;
    driver::Purge(handle, kPurgeBoth);
    const int32_t ready = VELMO_WaitForCDFIFONotHalfFull(handle, channel);
    if (ready != RC_OK) return ready;
    int32_t wait = RC_OK;
    // The status reads of the wait reuse the command buffer, so each attempt
    // builds the same frame again. A frame is sent again only when the
    // controller showed it did not take it (12); a wait whose status read
    // failed says nothing either way, so the status is read afresh instead,
    // behind a purge of what the failed read may have left.
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        int32_t built = RC_OK;
        const uint32_t length = BuildWriteFrame(axis, address, value, access, &built, channel);
        if (built != RC_OK) return built;
        const int32_t sent = SendFrame(handle, CommandBuffer(), length);
        if (IsFailedSend(sent)) return sent;
        wait = VELMO_WaitForWSISSAME(handle, channel);
        for (int reread = 0; IsFailedSend(wait) && reread < kStatusRereads; ++reread)
            wait = VELMO_WaitForWSISSAME(handle, channel);
        if (wait == RC_OK) return RC_OK;
        if (wait != RC_NOT_ACKNOWLEDGED) return RC_TRANSFER_FAILED;
    }
    return RC_NOT_ACKNOWLEDGED;
}

int32_t VELMO_CALL VELMO_GetParam(FT_HANDLE handle, int axis, int address, void *value, uint32_t access, int channel) {
    const DeviceLock lock(handle);
    if (handle == nullptr) return RC_DEVICE_ERROR;
    if (!FrameFits(axis, address) || (value == nullptr && IsReadAccess(access))) return RC_BAD_ARGUMENT;
    driver::Purge(handle, kPurgeBoth);
    int32_t result = VELMO_WaitForRBFIFOEmpty(handle, channel);
    if (result != RC_OK) return result;
    result = VELMO_WaitForCDFIFONotHalfFull(handle, channel);
    if (result != RC_OK) return result;
    if (!IsReadAccess(access)) return RC_BAD_ARGUMENT;

    int resends = 0;
    int32_t sent = SendReadRequest(handle, axis, address, access, channel);
    for (;;) {
        if (IsFailedSend(sent)) return sent;
        const int32_t wait = VELMO_WaitForWSISSAME(handle, channel);
        if (wait == RC_DEVICE_ERROR) return wait;
        if (wait != RC_NOT_ACKNOWLEDGED) break;  // accepted, or a short status read: look for the reply
        if (resends == kReadResends) return RC_NOT_ACKNOWLEDGED;
        ++resends;
        sent = SendReadRequest(handle, axis, address, access, channel);
    }

    result = VELMO_WaitForRBFIFONotEmpty(handle, channel);
    if (result != RC_OK) return result;
    uint16_t words[4] = {};
    bool matches = false;
    result =
        ReadReply(handle, channel, access, ReadRequestHeader(access, axis, address), words, WordsOf(access), matches);
    if (result != RC_OK) return result;
    if (!matches) return resends == kReadResends ? RC_NOT_ACKNOWLEDGED : RC_NO_REPLY;
    StoreValue(value, access, words);
    return RC_OK;
}

int32_t VELMO_CALL VELMO_SetParamUser(FT_HANDLE handle, int axis, int index, void *value, uint32_t access,
                                      int channel) {
    if (!UserAreaFits(index, access, true)) return RC_BAD_ARGUMENT;
    return VELMO_SetParam(handle, axis, kUserAreaBase + index, value, access, channel);
}

int32_t VELMO_CALL VELMO_GetParamUser(FT_HANDLE handle, int axis, int index, void *value, uint32_t access,
                                      int channel) {
    if (!UserAreaFits(index, access, false)) return RC_BAD_ARGUMENT;
    return VELMO_GetParam(handle, axis, kUserAreaBase + index, value, access, channel);
}
