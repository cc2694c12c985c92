// VELMO_SetEventStr: checks a whole event program, then loads it with one
// 16-bit write frame per word, bracketed by its enable word.
#include "event_grammar.h"

#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "link/frame_builders.h"
#include "velmodll.h"

namespace velmo {
namespace {

int32_t SendWord(FT_HANDLE handle, uint16_t channelAddress, int axis, int address, uint16_t value) {
    uint8_t *buffer = CommandBuffer();
    uint32_t length = 0;
    BuildWrite16Frame(channelAddress, axis, address, value, buffer, length);
    return SendFrame(handle, buffer, length);
}

}  // namespace
}  // namespace velmo

using namespace velmo;

VELMO_API int32_t VELMO_CALL VELMO_SetEventStr(FT_HANDLE handle, const char *program, int channel) {
    const DeviceLock lock(handle);
    if (program == nullptr) {
        return RC_BAD_ARGUMENT;
    }
    const uint16_t channelAddress = ChannelAddress(channel);
    EventProgram compiled;
    language::Refusal why;
    if (!CheckProgram(program, compiled, why)) {
        return RC_BAD_ARGUMENT;
    }
    // The encoding pass. The enable word stays 0 until the last instruction is
    // in, so the controller never runs a program that is partly written. The
    // first failing send ends the pass: a failed disable leaves the earlier
    // program whole, a later failure leaves the new one disabled, and the
    // count is not written.
    const int axis = compiled.axisField;
    int32_t result = SendWord(handle, channelAddress, axis, compiled.area.enableWord, 0);
    for (int k = 0; k < compiled.count && result == RC_OK; ++k) {
        const Instruction &instruction = compiled.code[k];
        if (!instruction.encodable) {
            return RC_BAD_ARGUMENT;
        }
        const int slot = compiled.area.firstWord + kInstructionWords * k;
        for (int w = 0; w < kInstructionWords && result == RC_OK; ++w) {
            result = SendWord(handle, channelAddress, axis, slot + w, instruction.words[w]);
        }
    }
    if (result != RC_OK) {
        return result;
    }
    return SendWord(handle, channelAddress, axis, compiled.area.enableWord, static_cast<uint16_t>(compiled.count));
}
