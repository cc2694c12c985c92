// The one-line text commands wr, rd, wt and LD. Each checks its whole line
// before it makes its one call into the device link; every refusal is
// RC_BAD_ARGUMENT with nothing sent.
#include "dictionary.h"
#include "tokens.h"

#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "link/frame_builders.h"
#include "velmodll.h"

#include <cstring>

namespace velmo {
namespace {

// verb -> two letters, either case, then anything (wr, WR, write ...)
bool VerbIs(const char *token, char first, char second) {
    return AsciiUpper(token[0]) == first && AsciiUpper(token[1]) == second;
}

bool ReadVerb(TokenReader &reader, char first, char second) {
    return reader.Next() && VerbIs(reader.token(), first, second) && reader.More();
}

// axis -> nothing (axis 0) | one decimal digit 0 to 7; later tokens are ignored.
// The digits 8 and 9 do not fit the frame's 3-bit axis field.
bool ReadAxis(TokenReader &reader, int &axis) {
    if (!reader.Next()) {
        return false;
    }
    const char *token = reader.token();
    if (token[0] == '\0') {
        axis = 0;
        return true;
    }
    if (token[1] != '\0' || token[0] < '0' || token[0] > '9') {
        return false;
    }
    axis = token[0] - '0';
    return axis <= kMaxAxis;
}

// name [axis]: a dictionary name, its index in the dictionary, then the axis.
bool ReadNameAndAxis(TokenReader &reader, int &index, int &axis) {
    if (!reader.Next()) {
        return false;
    }
    index = FindParam(reader.token());
    return index >= 0 && ReadAxis(reader, axis);
}

// The value of wr: a number, or & and a dictionary name for its address.
bool ReadWriteValue(const char *token, uint64_t &value) {
    if (token[0] == '&') {
        const int index = FindParam(token + 1);
        if (index < 0) {
            return false;
        }
        value = static_cast<uint64_t>(static_cast<int64_t>(kDictionary[index].address));
        return true;
    }
    return ParseNumber(token, value);
}

}  // namespace
}  // namespace velmo

using namespace velmo;

// line -> wr name value [axis]
VELMO_API int32_t VELMO_CALL VELMO_WRParamStr(FT_HANDLE handle, const char *line, int channel) {
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    TokenReader reader(line);
    if (!ReadVerb(reader, 'W', 'R') || !reader.Next() || !reader.More()) {
        return RC_BAD_ARGUMENT;
    }
    int16_t address = 0;
    int32_t type = 0;
    uint8_t readOnly = 0;
    uint8_t gev = 0;
    if (!VELMO_GetParamOption(reader.token(), &address, &type, &readOnly, &gev) || readOnly) {
        return RC_BAD_ARGUMENT;
    }
    uint64_t value = 0;
    int axis = 0;
    if (!reader.Next() || !ReadWriteValue(reader.token(), value) || !ReadAxis(reader, axis)) {
        return RC_BAD_ARGUMENT;
    }
    const uint32_t access = TypeAccess(type);
    if (access == ACCESS_64) {
        int32_t halves[2] = {static_cast<int32_t>(value >> 32), static_cast<int32_t>(value)};
        return VELMO_SetParam(handle, axis, address, halves, access, channel);
    }
    if (access == ACCESS_32) {
        int32_t word32 = static_cast<int32_t>(value);
        return VELMO_SetParam(handle, axis, address, &word32, access, channel);
    }
    uint16_t word = static_cast<uint16_t>(value);
    return VELMO_SetParam(handle, axis, address, &word, access, channel);
}

// line -> rd name [axis]
VELMO_API int32_t VELMO_CALL VELMO_RDParamStr(FT_HANDLE handle, const char *line, void *value, int channel) {
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    TokenReader reader(line);
    int index = 0;
    int axis = 0;
    if (!ReadVerb(reader, 'R', 'D') || !ReadNameAndAxis(reader, index, axis)) {
        return RC_BAD_ARGUMENT;
    }
    const ParamEntry &entry = kDictionary[index];
    return VELMO_GetParam(handle, axis, entry.address, value, TypeAccess(entry.type), channel);
}

// line -> wt name [axis]; always on command channel 1
VELMO_API int32_t VELMO_CALL VELMO_WTParamStr(FT_HANDLE handle, const char *line) {
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    TokenReader reader(line);
    int index = 0;
    int axis = 0;
    if (!ReadVerb(reader, 'W', 'T') || !ReadNameAndAxis(reader, index, axis)) {
        return RC_BAD_ARGUMENT;
    }
    return VELMO_SetParam(handle, axis, kDictionary[index].address, nullptr, ACCESS_TRIGGER, 1);
}

// line -> LD name count value{count} [axis]
VELMO_API int32_t VELMO_CALL VELMO_LDParamStr(FT_HANDLE handle, const char *line, int channel) {
    const DeviceLock lock(handle);
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    TokenReader reader(line);
    if (!reader.Next() || std::strcmp(reader.token(), "LD") != 0 || !reader.More() || !reader.Next() ||
        !reader.More()) {
        return RC_BAD_ARGUMENT;
    }
    const int first = FindParam(reader.token());
    if (first < 0 || !reader.Next() || !reader.More()) {
        return RC_BAD_ARGUMENT;
    }
    const int32_t count = ReadDecimal(reader.token());
    if (count < 1 || count > kParamEntries - first) {
        return RC_BAD_ARGUMENT;
    }
    // The whole run must fit one block frame before anything is read into it.
    int total = 0;
    for (int k = 0; k < count; ++k) {
        total += TypeWords(kDictionary[first + k].type);
    }
    if (total > kMaxBlockWords) {
        return RC_BAD_ARGUMENT;
    }
    uint16_t words[kMaxBlockWords];
    int length = 0;
    for (int k = 0; k < count; ++k) {
        const ParamEntry &entry = kDictionary[first + k];
        uint64_t value = 0;
        if (!reader.Next() || entry.readOnly || (k + 1 < count && !reader.More()) ||
            !ParseNumber(reader.token(), value)) {
            return RC_BAD_ARGUMENT;
        }
        for (int w = 0; w < TypeWords(entry.type); ++w) {
            words[length++] = static_cast<uint16_t>(value >> (16 * w));
        }
    }
    int axis = 0;
    const int address = kDictionary[first].address;
    if (!ReadAxis(reader, axis) || !FrameFits(axis, address, length)) {
        return RC_BAD_ARGUMENT;
    }
    uint8_t *buffer = CommandBuffer();
    uint32_t bytes = 0;
    BuildBlockFrame(ChannelAddress(channel), axis, address, words, length, buffer, bytes);
    return SendFrame(handle, buffer, bytes);
}
