// The one-line text commands wr, rd, wt and LD. Each reads its whole line
// by the line grammar before it makes its one call into the device link;
// every refusal is RC_BAD_ARGUMENT with nothing sent.
#include "dictionary.h"
#include "line_grammar.h"

#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "link/frame_builders.h"
#include "velmodll.h"

using namespace velmo;
using language::LineVerb;

// line -> wr name value [axis]
VELMO_API int32_t VELMO_CALL VELMO_WRParamStr(FT_HANDLE handle, const char *line, int channel) {
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    ParsedLine parsed;
    language::Refusal why;
    // `why` is filled on a refusal but goes no further; the caller sees only the code. The entry
    // is used as an index below without another check, so it may be read only after success.
    if (!ParseLine(LineVerb::Write, line, parsed, why)) {
        return RC_BAD_ARGUMENT;
    }
    const ParamEntry &entry = kDictionary[parsed.facts.entry];
    const int axis = parsed.facts.axis;
    const uint64_t value = parsed.value;
    const uint32_t access = TypeAccess(entry.type);
    if (access == ACCESS_64) {
        // A 64-bit value is handed over as two 32-bit halves, the high one first:
        // 0x0000000100000002 becomes {1, 2}.
        int32_t halves[2] = {static_cast<int32_t>(value >> 32), static_cast<int32_t>(value)};
        return VELMO_SetParam(handle, axis, entry.address, halves, access, channel);
    }
    if (access == ACCESS_32) {
        // The value is passed by pointer, so the variable must have the width that `access` names.
        // The cast keeps the low half: -5, held as 2^64 - 5, becomes -5 again.
        int32_t word32 = static_cast<int32_t>(value);
        return VELMO_SetParam(handle, axis, entry.address, &word32, access, channel);
    }
    uint16_t word = static_cast<uint16_t>(value);
    return VELMO_SetParam(handle, axis, entry.address, &word, access, channel);
}

// line -> rd name [axis]
VELMO_API int32_t VELMO_CALL VELMO_RDParamStr(FT_HANDLE handle, const char *line, void *value, int channel) {
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    ParsedLine parsed;
    language::Refusal why;
    if (!ParseLine(LineVerb::Read, line, parsed, why)) {
        return RC_BAD_ARGUMENT;
    }
    const ParamEntry &entry = kDictionary[parsed.facts.entry];
    // `value` has no type here: its storage must suit the dictionary type of the parameter named
    // in the line.
    return VELMO_GetParam(handle, parsed.facts.axis, entry.address, value, TypeAccess(entry.type), channel);
}

// line -> wt name [axis]; always on command channel 1
VELMO_API int32_t VELMO_CALL VELMO_WTParamStr(FT_HANDLE handle, const char *line) {
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    ParsedLine parsed;
    language::Refusal why;
    if (!ParseLine(LineVerb::Trigger, line, parsed, why)) {
        return RC_BAD_ARGUMENT;
    }
    // A trigger carries no value, hence the null pointer.
    return VELMO_SetParam(handle, parsed.facts.axis, kDictionary[parsed.facts.entry].address, nullptr, ACCESS_TRIGGER,
                          1);
}

// line -> LD name count value{count} [axis]
VELMO_API int32_t VELMO_CALL VELMO_LDParamStr(FT_HANDLE handle, const char *line, int channel) {
    // This command builds and sends its own frame instead of calling VELMO_SetParam, so it takes
    // the lock itself and holds it until SendFrame has returned.
    const DeviceLock lock(handle);
    if (line == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    ParsedLine parsed;
    language::Refusal why;
    if (!ParseLine(LineVerb::Load, line, parsed, why)) {
        return RC_BAD_ARGUMENT;
    }
    const int axis = parsed.facts.axis;
    const int address = kDictionary[parsed.facts.entry].address;
    // Must precede the building, since BuildBlockFrame is given no buffer size to check against.
    if (!FrameFits(axis, address, parsed.wordCount)) {
        return RC_BAD_ARGUMENT;
    }
    // The buffer belongs to the calling thread. Other code on this thread that assembles a command
    // before SendFrame would overwrite the frame.
    uint8_t *buffer = CommandBuffer();
    uint32_t bytes = 0;
    BuildBlockFrame(ChannelAddress(channel), axis, address, parsed.words, parsed.wordCount, buffer, bytes);
    // SendFrame, unlike SendCommands, deals with a write the driver took only in part: it tries to
    // fill up the cut frame so that the controller doesn't go on waiting for its rest.
    return SendFrame(handle, buffer, bytes);
}
