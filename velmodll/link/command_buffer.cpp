// The command buffers, the put routines, the send and the reply reads, and
// the one-shot register transfers built from them.
#include "link/command_buffer.h"

#include "link/device_lock.h"
#include "link/driver.h"
#include "link/notify.h"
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

int32_t Send(FT_HANDLE handle, uint8_t *buffer, uint32_t length, bool request) {
    if (handle == nullptr) return RC_DEVICE_ERROR;
    if (request) DropStaleReply(handle);
    DWORD written = 0;
    const int32_t result = driver::Write(handle, buffer, length, &written);
    if (written < length) return RC_TRANSFER_FAILED;
    // Complete in count: the bytes are on their way even when the driver
    // reported a failure, so the transfer is notified and the code returned.
    // The reply of a read command sent so is left unread.
    if (request && result != RC_OK) MarkReplyStale(handle);
    NotifyTransfer(length, VELMO_NOTIFY_SENT);
    return result;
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

int32_t SendCommands(FT_HANDLE handle, uint8_t *buffer, uint32_t length) { return Send(handle, buffer, length, false); }

int32_t SendRequest(FT_HANDLE handle, uint8_t *buffer, uint32_t length) { return Send(handle, buffer, length, true); }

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
