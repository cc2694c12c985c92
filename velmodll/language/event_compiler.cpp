// VELMO_SetEventStr: checks a whole event program, then loads it with one
// 16-bit write frame per word, bracketed by its enable word.
#include "dictionary.h"
#include "event_tables.h"
#include "tokens.h"

#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "link/frame_builders.h"
#include "velmodll.h"

#include <cstring>

namespace velmo {
namespace {

enum class Prefix { None, If, At };

struct Instruction {
    const EventOperation *operation = nullptr;
    Prefix prefix = Prefix::None;
    uint16_t condition = 0;
    uint16_t words[kInstructionWords] = {};  // words the form does not set stay 0
};

struct EventProgram {
    int axisField = 0;
    EventArea area = kGlobalEventArea;
    int count = 0;
    Instruction code[kMaxInstructions];
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// target -> digits with a value 0..3 (axis program) | any other token (global)
bool ReadTarget(const char *token, EventProgram &program) {
    if (!IsDigit(token[0])) {
        return true;
    }
    for (const char *c = token; *c != '\0'; ++c) {
        if (!IsDigit(*c)) {
            return false;
        }
    }
    const int32_t axis = ReadDecimal(token);
    if (axis > kMaxEventAxis) {
        return false;
    }
    program.axisField = axis;
    program.area = kAxisEventArea;
    return true;
}

// prefix -> IF condition | @ condition (one token)
bool ReadPrefix(const char *token, Instruction &instruction) {
    const EventCondition *condition = nullptr;
    if (token[0] == 'I' && token[1] == 'F') {
        condition = FindCondition(token + 2);
        instruction.prefix = Prefix::If;
    } else if (token[0] == '@') {
        condition = FindCondition(token + 1);
        instruction.prefix = Prefix::At;
    }
    if (condition == nullptr) {
        instruction.prefix = Prefix::None;
        return false;
    }
    instruction.condition = condition->code;
    return true;
}

bool ReadParamOperand(TokenReader &reader, uint16_t &word) {
    if (!reader.Next()) {
        return false;
    }
    const int index = FindParam(reader.token());
    if (index < 0) {
        return false;
    }
    word = static_cast<uint16_t>(kDictionary[index].address);
    return true;
}

// [P]: a dictionary name here is the operand; any other token begins what follows.
bool ReadOptionalParam(TokenReader &reader, uint16_t &word) {
    const size_t start = reader.position();
    if (!reader.Next()) {
        return false;
    }
    const int index = FindParam(reader.token());
    if (index < 0) {
        reader.Rewind(start);
    } else {
        word = static_cast<uint16_t>(kDictionary[index].address);
    }
    return true;
}

bool ReadNumberOperand(TokenReader &reader) { return reader.Next() && IsNumberToken(reader.token()); }

bool ReadOperands(TokenReader &reader, Instruction &instruction) {
    uint16_t *w = instruction.words;
    switch (instruction.operation->form) {
    case OperandForm::Arithmetic:  // P P [P] -> words 1, 2, 5
        return ReadParamOperand(reader, w[1]) && ReadParamOperand(reader, w[2]) && ReadOptionalParam(reader, w[5]);
    case OperandForm::Copy: {  // P N P -> words 1, 2 (count), 5
        if (!ReadParamOperand(reader, w[1]) || !ReadNumberOperand(reader)) {
            return false;
        }
        const int32_t count = ReadDecimal(reader.token());
        if (count < 1 || count > kMaxCopyCount) {
            return false;
        }
        w[2] = static_cast<uint16_t>(count);
        return ReadParamOperand(reader, w[5]);
    }
    case OperandForm::Logic:  // P N N N [P] -> words 1, 2, 3, 4, 5
        if (!ReadParamOperand(reader, w[1])) {
            return false;
        }
        for (int i = 2; i <= 4; ++i) {
            uint64_t value = 0;
            if (!ReadNumberOperand(reader) || !ParseNumber(reader.token(), value)) {
                return false;
            }
            w[i] = static_cast<uint16_t>(value);
        }
        return ReadOptionalParam(reader, w[5]);
    }
    return false;
}

// program -> EV target instruction{0..15} ENDEV (anything after is ignored)
// instruction -> [prefix] operation operands
// The checking pass: accepts any operation after a prefix.
bool CheckProgram(const char *text, EventProgram &program) {
    TokenReader reader(text);
    if (!reader.Next() || std::strcmp(reader.token(), "EV") != 0 || !reader.Next() ||
        !ReadTarget(reader.token(), program)) {
        return false;
    }
    for (;;) {
        if (!reader.Next()) {
            return false;
        }
        if (std::strcmp(reader.token(), "ENDEV") == 0) {
            return true;
        }
        Instruction instruction;
        if (ReadPrefix(reader.token(), instruction) && !reader.Next()) {
            return false;
        }
        instruction.operation = FindOperation(reader.token());
        if (instruction.operation == nullptr || !ReadOperands(reader, instruction) ||
            program.count == kMaxInstructions) {
            return false;
        }
        program.code[program.count++] = instruction;
    }
}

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
    if (!CheckProgram(program, compiled)) {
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
        Instruction &instruction = compiled.code[k];
        const EventOperation &op = *instruction.operation;
        if (instruction.prefix == Prefix::None) {
            instruction.words[0] = op.opcode;
        } else if (!op.prefixable) {
            return RC_BAD_ARGUMENT;
        } else {
            const uint16_t base = instruction.prefix == Prefix::If ? op.ifOpcode : op.atOpcode;
            instruction.words[0] = static_cast<uint16_t>(base | instruction.condition);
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
