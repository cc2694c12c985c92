// The command buffers, the put routines, the send and the reply reads, and
// the one-shot register transfers built from them.
#include "link/command_buffer.h"

#include "link/device_notes.h"
#include "link/driver.h"
#include "link/notify.h"
#include "velmo/protocol/frames.h"
#include "velmodll.h"

namespace velmo {

namespace {

thread_local uint8_t t_commandBuffer[kCommandBufferBytes];

// Reads an n-byte little-endian reply; all ones unless exactly n bytes came.
// A reply not taken whole may have left bytes queued, or may still come.
template <typename Value>
Value Receive(FT_HANDLE handle, int32_t *result) {
    constexpr uint32_t kBytes = sizeof(Value);
    if (handle == nullptr) {
        *result = RC_DEVICE_ERROR;
        return static_cast<Value>(~Value{});
    }
    uint8_t bytes[kBytes] = {};
    DWORD got = 0;
    // A driver status other than OK, or a short count, is a failed transfer
    // whatever the driver said.
    if (driver::Read(handle, bytes, kBytes, &got) != RC_OK || got != kBytes) {
        MarkReplyStale(handle);
        *result = RC_TRANSFER_FAILED;
        return static_cast<Value>(~Value{});
    }
    *result = RC_OK;
    NotifyTransfer(kBytes, VELMO_NOTIFY_RECEIVED);
    Value value = 0;
    for (uint32_t i = kBytes; i-- > 0;) value = static_cast<Value>((value << 8) | bytes[i]);
    return value;
}

void PutAddress(uint16_t address, uint8_t *buffer, uint32_t &length) {
    PutByte(address & 0xFF, buffer, length);
    PutByte(address >> 8, buffer, length);
}

constexpr uint32_t kWordCommandBytes = 5;  // CMD_WRITE_WORD, address, word
// Filler words go out in writes of at most this many.
constexpr uint32_t kFillerWordsPerWrite = 16;

uint16_t WordAt(const uint8_t *bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

int32_t Send(FT_HANDLE handle, uint8_t *buffer, uint32_t length, bool request, DWORD &written) {
    written = 0;
    if (handle == nullptr) return RC_DEVICE_ERROR;
    // Nothing goes out behind a frame the controller holds in part.
    if (!CompleteCutFrame(handle)) return RC_TRANSFER_FAILED;
    if (request) DropStaleReply(handle);
    const int32_t result = driver::Write(handle, buffer, length, &written);
    if (written < length) return RC_TRANSFER_FAILED;
    // Complete in count: the bytes are on their way even when the driver
    // reported a failure, so the transfer is notified and the code returned.
    // The reply of a read command sent so is left unread.
    if (request && result != RC_OK) MarkReplyStale(handle);
    NotifyTransfer(length, VELMO_NOTIFY_SENT);
    return result;
}

// A frame of which the driver took `written` bytes, fewer than all: the
// controller runs the bus commands of each write as they come and drops one
// that the end of the write cut off, so its frame assembly now holds the
// frame's whole words that went out and waits for the rest.
void NoteCutFrame(FT_HANDLE handle, const uint8_t *frame, DWORD written) {
    const uint32_t words = written / kWordCommandBytes;
    if (words == 0) return;
    uint16_t sum = 0;
    for (uint32_t i = 0; i < words; ++i) sum = static_cast<uint16_t>(sum + WordAt(frame + i * kWordCommandBytes + 3));
    const auto left = static_cast<uint16_t>(FrameWords(WordAt(frame + 3)) - words);
    const uint16_t channel = WordAt(frame + 1);
    // Read off the frame first: taking the notes may settle another
    // handle's, which uses this thread's command buffer.
    DeviceNotes &notes = TakeNotes(handle);
    notes.cutChannel = channel;
    notes.cutSum = sum;
    notes.cutWordsLeft = left;
}

}  // namespace

uint8_t *CommandBuffer() { return t_commandBuffer; }

void PutByte(int value, uint8_t *buffer, uint32_t &length) { buffer[length++] = static_cast<uint8_t>(value & 0xFF); }

void PutWriteByte(uint16_t address, int value, uint8_t *buffer, uint32_t &length) {
    PutByte(CMD_WRITE_BYTE, buffer, length);
    PutAddress(address, buffer, length);
    PutByte(value, buffer, length);
}

void PutWriteWord(uint16_t address, int value, uint8_t *buffer, uint32_t &length) {
    PutByte(CMD_WRITE_WORD, buffer, length);
    PutAddress(address, buffer, length);
    PutByte(value, buffer, length);
    PutByte(value >> 8, buffer, length);
}

void PutReadByte(uint16_t address, uint8_t *buffer, uint32_t &length) {
    PutByte(CMD_READ_BYTE, buffer, length);
    PutAddress(address, buffer, length);
}

void PutReadWord(uint16_t address, uint8_t *buffer, uint32_t &length) {
    PutByte(CMD_READ_WORD, buffer, length);
    PutAddress(address, buffer, length);
}

void PutReadDword(uint16_t address, uint8_t *buffer, uint32_t &length) {
    PutByte(CMD_READ_DWORD, buffer, length);
    PutAddress(address, buffer, length);
}

void PutStreamByte(int value, uint8_t *buffer, uint32_t &length) {
    PutByte(CMD_STREAM_BYTE, buffer, length);
    PutByte(value, buffer, length);
}

int32_t SendCommands(FT_HANDLE handle, uint8_t *buffer, uint32_t length) {
    DWORD written = 0;
    return Send(handle, buffer, length, false, written);
}

int32_t SendRequest(FT_HANDLE handle, uint8_t *buffer, uint32_t length) {
    DWORD written = 0;
    return Send(handle, buffer, length, true, written);
}

int32_t SendFrame(FT_HANDLE handle, uint8_t *buffer, uint32_t length) {
    DWORD written = 0;
    const int32_t result = Send(handle, buffer, length, false, written);
    if (written < length) {
        NoteCutFrame(handle, buffer, written);
        CompleteCutFrame(handle);
    }
    return result;
}

// Zeros, then as the checksum the sum of the frame's words plus one: the
// controller takes the words as the rest of the frame and drops the frame
// for its checksum.
bool CompleteCutFrame(FT_HANDLE handle) {
    DeviceNotes *notes = FindNotes(handle);
    while (notes != nullptr && notes->cutWordsLeft > 0) {
        uint8_t filler[kFillerWordsPerWrite * kWordCommandBytes];
        uint32_t length = 0;
        const uint32_t words = notes->cutWordsLeft < kFillerWordsPerWrite ? notes->cutWordsLeft : kFillerWordsPerWrite;
        for (uint32_t i = 0; i < words; ++i) {
            const bool last = i + 1 == notes->cutWordsLeft;
            PutWriteWord(notes->cutChannel, last ? notes->cutSum + 1 : 0, filler, length);
        }
        DWORD written = 0;
        driver::Write(handle, filler, length, &written);
        if (written == length) NotifyTransfer(length, VELMO_NOTIFY_SENT);
        const uint32_t taken = written / kWordCommandBytes;
        notes->cutWordsLeft = static_cast<uint16_t>(notes->cutWordsLeft - taken);
        if (taken < words) return false;
    }
    return true;
}

uint8_t ReceiveByte(FT_HANDLE handle, int32_t *result) { return Receive<uint8_t>(handle, result); }
uint16_t ReceiveWord(FT_HANDLE handle, int32_t *result) { return Receive<uint16_t>(handle, result); }
uint32_t ReceiveDword(FT_HANDLE handle, int32_t *result) { return Receive<uint32_t>(handle, result); }

int32_t WriteBusByte(FT_HANDLE handle, uint16_t address, int value) {
    uint32_t length = 0;
    PutWriteByte(address, value, t_commandBuffer, length);
    return SendCommands(handle, t_commandBuffer, length);
}

int32_t WriteBusWord(FT_HANDLE handle, uint16_t address, int value) {
    uint32_t length = 0;
    PutWriteWord(address, value, t_commandBuffer, length);
    return SendCommands(handle, t_commandBuffer, length);
}

uint8_t ReadBusByte(FT_HANDLE handle, uint16_t address, int32_t *result) {
    uint32_t length = 0;
    PutReadByte(address, t_commandBuffer, length);
    *result = SendRequest(handle, t_commandBuffer, length);
    return *result == RC_OK ? ReceiveByte(handle, result) : 0xFF;
}

uint16_t ReadBusWord(FT_HANDLE handle, uint16_t address, int32_t *result) {
    uint32_t length = 0;
    PutReadWord(address, t_commandBuffer, length);
    *result = SendRequest(handle, t_commandBuffer, length);
    return *result == RC_OK ? ReceiveWord(handle, result) : 0xFFFF;
}

uint16_t ReadChannelWord(FT_HANDLE handle, int channel, int32_t *result) {
    return ReadBusWord(handle, ChannelAddress(channel), result);
}

uint32_t ReadChannelDword(FT_HANDLE handle, int channel, int32_t *result) {
    uint32_t length = 0;
    PutReadDword(ChannelAddress(channel), t_commandBuffer, length);
    *result = SendRequest(handle, t_commandBuffer, length);
    return *result == RC_OK ? ReceiveDword(handle, result) : 0xFFFFFFFFu;
}

}  // namespace velmo
