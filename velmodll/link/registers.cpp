// Raw register, FIFO and ROM access, the controller reset and the
// bit-reversal table.
#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "velmodll.h"

#include <array>

namespace velmo {

namespace {

constexpr std::array<uint8_t, 256> MakeReverseTable() {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int reversed = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit)) reversed |= 0x80 >> bit;
        table[static_cast<std::size_t>(i)] = static_cast<uint8_t>(reversed);
    }
    return table;
}

constexpr std::array<uint8_t, 256> kReverse = MakeReverseTable();

int RomSelectWord(int romAddress) { return kRomSelect + (romAddress & kRomAddressMask); }

// Stores a code where the host asked for one; it may pass null.
void Store(int32_t *result, int32_t code) {
    if (result != nullptr) *result = code;
}

}  // namespace

}  // namespace velmo

using namespace velmo;

int32_t VELMO_CALL VELMO_SetFIFOByteData(FT_HANDLE handle, int busAddress, int value) {
    const DeviceLock lock(handle);
    return WriteBusByte(handle, static_cast<uint16_t>(busAddress), value);
}

int32_t VELMO_CALL VELMO_SetWordData(FT_HANDLE handle, int word, int channel) {
    const DeviceLock lock(handle);
    return WriteBusWord(handle, ChannelAddress(channel), word);
}

uint16_t VELMO_CALL VELMO_GetWordData(FT_HANDLE handle, int channel, int32_t *result) {
    const DeviceLock lock(handle);
    int32_t code = RC_OK;
    const uint16_t word = ReadChannelWord(handle, channel, &code);
    Store(result, code);
    return word;
}

uint16_t VELMO_CALL VELMO_GetRom(FT_HANDLE handle, int romAddress, int32_t *result) {
    const DeviceLock lock(handle);
    uint8_t *buffer = CommandBuffer();
    uint32_t length = 0;
    // The select is written twice before the read.
    PutWriteWord(BUS_FIFO_STATUS, RomSelectWord(romAddress), buffer, length);
    PutWriteWord(BUS_FIFO_STATUS, RomSelectWord(romAddress), buffer, length);
    PutReadWord(BUS_FRAME_STATUS, buffer, length);
    int32_t code = SendRequest(handle, buffer, length);
    const uint16_t word = code == RC_OK ? ReceiveWord(handle, &code) : 0xFFFF;
    Store(result, code);
    return word;
}

// Two sends: a failed select ends the call, so the data word never reaches a
// ROM word other than the one asked for.
int32_t VELMO_CALL VELMO_SetRom(FT_HANDLE handle, int romAddress, int word) {
    const DeviceLock lock(handle);
    const int32_t selected = WriteBusWord(handle, BUS_FIFO_STATUS, RomSelectWord(romAddress));
    if (selected != RC_OK) return selected;
    return WriteBusWord(handle, BUS_FRAME_STATUS, word);
}

int32_t VELMO_CALL VELMO_Reset(FT_HANDLE handle) {
    const DeviceLock lock(handle);
    return WriteBusByte(handle, BUS_RESET, kResetValue);
}

int32_t VELMO_CALL VELMO_StartIFIFO(FT_HANDLE handle) {
    const DeviceLock lock(handle);
    return WriteBusWord(handle, BUS_FIFO_STATUS, kStartIFifo);
}

uint8_t VELMO_CALL VELMO_Reverse(int value) { return kReverse[static_cast<std::size_t>(value & 0xFF)]; }
