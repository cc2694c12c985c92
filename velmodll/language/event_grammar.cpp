/*
 * Turns the text of an event program into opcode and operand words, or fills a Refusal that points
 * at the token breaking a rule. CheckProgram drives it: after the start word and the target it
 * loops over prefix, operation, operands and encoding until ENDEV. The rules share one
 * ProgramReader and act on its current token, so each relies on what the one before left there.
 * Expect records what was wanted in `why.expected`, and later Fail calls report that value, so the
 * order of reads matters.
 */
#include "event_grammar.h"

#include "dictionary.h"
#include "nearest.h"
#include "refusals.h"

#include <cstring>

namespace velmo {
namespace {

using language::Hint;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where an instruction may begin: an operation or ENDEV.
const char *InstructionStart(int i) {
    // ENDEV takes the index just past the operations, and the null after it stops the walk in
    // NearestNames.
    return i < OperationCount() ? OperationAt(i).name : i == OperationCount() ? "ENDEV" : nullptr;
}
const char *OperationName(int i) { return i < OperationCount() ? OperationAt(i).name : nullptr; }

// A program is read token by token; each rule fills `why` when it fails.
struct ProgramReader {
    TokenReader tokens;
    Refusal &why;

    bool Next() { return tokens.Next() || Refuse(why, RefusalKind::TokenTooLong, why.expected, tokens); }
    // Reads the token `expected` names; refuses the end of the text there.
    bool Expect(Expected expected) {
        why.expected = expected;
        return Next() && (tokens.token()[0] != '\0' || Refuse(why, RefusalKind::MissingToken, expected, tokens));
    }
    bool Fail(RefusalKind kind) { return Refuse(why, kind, why.expected, tokens); }
};

// target -> digits with a value 0..3 (axis program) | any other token (global)
bool ReadTarget(ProgramReader &reader, EventProgram &program) {
    if (!reader.Expect(Expected::Target)) {
        return false;
    }
    const char *token = reader.tokens.token();
    // A token without a leading digit keeps the defaults, axis field 0 and the global area: A2 is
    // a global target, while 2A is refused below.
    if (!IsDigit(token[0])) {
        return true;
    }
    for (const char *c = token; *c != '\0'; ++c) {
        if (!IsDigit(*c)) {
            return reader.Fail(RefusalKind::BadTarget);
        }
    }
    const int32_t axis = ReadDecimal(token);
    if (axis > kMaxEventAxis) {
        reader.why.low = 0;
        reader.why.high = kMaxEventAxis;
        return reader.Fail(RefusalKind::BadAxis);
    }
    program.axisField = axis;
    program.area = kAxisEventArea;
    return true;
}

// prefix -> IF condition | @ condition (one token). No operation begins
// with IF or @, so such a token without a condition is refused here.
bool ReadPrefix(ProgramReader &reader, Instruction &instruction, uint16_t &condition) {
    // The caller has already read this token. On success the current token is the one to look up
    // as an operation, whether or not a prefix came before it.
    const char *token = reader.tokens.token();
    const char *name = nullptr;
    if (token[0] == 'I' && token[1] == 'F') {
        name = token + 2;
        instruction.prefix = Prefix::If;
    } else if (token[0] == '@') {
        name = token + 1;
        instruction.prefix = Prefix::At;
    } else {
        return true;
    }
    const EventCondition *found = FindCondition(name);
    if (found == nullptr) {
        return reader.Fail(RefusalKind::UnknownCondition);
    }
    condition = found->code;
    // This moves `why.expected` from Instruction to Operation, which tells RefuseOperation not to
    // offer ENDEV.
    return reader.Expect(Expected::Operation);
}

// P -> a dictionary name
bool ReadParamOperand(ProgramReader &reader, int number, uint16_t &word) {
    // `number` is the operand's place in the text, not its word index: the third operand of COPY
    // goes to word 5.
    reader.why.valueNumber = number;
    if (!reader.Expect(Expected::ParamOperand)) {
        return false;
    }
    const int index = FindParam(reader.tokens.token());
    if (index < 0) {
        return RefuseUnknownParameter(reader.why, Expected::ParamOperand, reader.tokens, reader.tokens.token());
    }
    word = static_cast<uint16_t>(kDictionary[index].address);
    return true;
}

// [P] -> a dictionary name here is the operand; any other token begins what follows.
bool ReadOptionalParam(ProgramReader &reader, uint16_t &word) {
    if (!reader.Next()) {
        return false;
    }
    const int index = FindParam(reader.tokens.token());
    if (index < 0) {
        // The token goes back so that CheckProgram reads it again as the start of the next
        // instruction; `word` keeps its 0.
        reader.tokens.Unread();
    } else {
        word = static_cast<uint16_t>(kDictionary[index].address);
    }
    return true;
}

// N -> decimal digits | hex digits with h or H (no sign)
bool ReadNumberOperand(ProgramReader &reader, int number) {
    reader.why.valueNumber = number;
    // Only the syntax is tested here; the caller converts the same token and must do so before the
    // next read.
    return reader.Expect(Expected::NumberOperand) &&
           (IsNumberToken(reader.tokens.token()) || reader.Fail(RefusalKind::NotANumber));
}

bool ReadOperands(ProgramReader &reader, Instruction &instruction) {
    uint16_t *w = instruction.words;
    switch (instruction.operation->form) {
    case OperandForm::Arithmetic:  // P P [P] -> words 1, 2, 5
        return ReadParamOperand(reader, 1, w[1]) && ReadParamOperand(reader, 2, w[2]) &&
               ReadOptionalParam(reader, w[5]);
    case OperandForm::Copy: {  // P N P -> words 1, 2 (count), 5
        if (!ReadParamOperand(reader, 1, w[1]) || !ReadNumberOperand(reader, 2)) {
            return false;
        }
        const int32_t count = ReadDecimal(reader.tokens.token());
        if (count < 1 || count > kMaxCopyCount) {
            reader.why.low = 1;
            reader.why.high = kMaxCopyCount;
            reader.why.got = count;
            // Replaces NumberOperand, so that a count such as 0 or 1025 is reported against the
            // range 1 to 1024.
            reader.why.expected = Expected::CopyCount;
            return reader.Fail(RefusalKind::OutOfRange);
        }
        w[2] = static_cast<uint16_t>(count);
        return ReadParamOperand(reader, 3, w[5]);
    }
    case OperandForm::Logic:  // P N N N [P] -> words 1, 2, 3, 4, 5
        if (!ReadParamOperand(reader, 1, w[1])) {
            return false;
        }
        for (int i = 2; i <= 4; ++i) {
            uint64_t value = 0;
            if (!ReadNumberOperand(reader, i)) {
                return false;
            }
            ParseNumber(reader.tokens.token(), value);
            // Only the low 16 bits are kept: 70000 is stored as 4464.
            w[i] = static_cast<uint16_t>(value);
        }
        return ReadOptionalParam(reader, w[5]);
    }
    return false;
}

// The opcode word: the operation's code for its prefix, with the condition.
void Encode(Instruction &instruction, uint16_t condition) {
    const EventOperation &op = *instruction.operation;
    if (instruction.prefix == Prefix::None) {
        instruction.words[0] = op.opcode;
    } else if (op.prefixable) {
        // For example, IFZ ADD16 gives 0x0000 | 0x0200 = 0x0200, and @G SUB32 gives 0x1804 |
        // 0x0303 = 0x1B07.
        const uint16_t base = instruction.prefix == Prefix::If ? op.ifOpcode : op.atOpcode;
        instruction.words[0] = static_cast<uint16_t>(base | condition);
    } else {
        // Word 0 stays 0 here, so `encodable` has to be looked at before the words are used.
        instruction.encodable = false;
    }
}

void RefuseOperation(ProgramReader &reader, Hint hint, const char *target) {
    Refusal &why = reader.why;
    int nearest[language::kMaxNearest];
    const bool start = why.expected == Expected::Instruction;
    why.nearestCount = NearestNames(reader.tokens.token(), start ? InstructionStart : OperationName, nearest);
    for (int i = 0; i < why.nearestCount; ++i) {
        CopyName(why.nearest[i], start ? InstructionStart(nearest[i]) : OperationName(nearest[i]));
    }
    if (hint == Hint::TargetIsOperation) {
        why.hint = hint;
        CopyName(why.operation, target);
    }
    reader.Fail(RefusalKind::UnknownOperation);
}

}  // namespace

// program -> EV target instruction{0..15} ENDEV (anything after is ignored)
// instruction -> [prefix] operation operands
// Any operation passes after a prefix here; the encoding pass refuses those
// that may not follow one.
bool CheckProgram(const char *text, EventProgram &program, Refusal &why) {
    // Only `why` is reset. Instructions are appended at `program.count`, so the caller has to pass
    // a fresh EventProgram; after a refusal it still holds the instructions stored so far.
    why = Refusal{};
    why.program = true;
    ProgramReader reader{TokenReader(text), why};
    if (!reader.Expect(Expected::ProgramStart)) {
        return false;
    }
    if (std::strcmp(reader.tokens.token(), "EV") != 0) {
        return reader.Fail(RefusalKind::NotAProgram);
    }
    if (!ReadTarget(reader, program)) {
        return false;
    }
    // A target that is a word of the instructions swallowed it.
    const EventOperation *targetOperation = FindOperation(reader.tokens.token());
    const char *target = targetOperation != nullptr ? targetOperation->name : nullptr;
    const bool targetIsEndev = std::strcmp(reader.tokens.token(), "ENDEV") == 0;
    for (;;) {
        // Reset on each round, or a refusal at the next instruction would carry the operand number
        // and operation of the previous one.
        why.statement = program.count + 1;
        why.valueNumber = 0;
        why.operation[0] = '\0';
        if (!reader.Expect(Expected::Instruction)) {
            if (why.kind == RefusalKind::MissingToken && targetIsEndev && program.count == 0) {
                why.hint = Hint::TargetIsEndev;
            }
            return false;
        }
        if (std::strcmp(reader.tokens.token(), "ENDEV") == 0) {
            why = Refusal{};
            return true;
        }
        const size_t first = reader.tokens.start();
        const int firstIndex = reader.tokens.index();
        Instruction instruction;
        uint16_t condition = 0;
        if (!ReadPrefix(reader, instruction, condition)) {
            return false;
        }
        instruction.operation = FindOperation(reader.tokens.token());
        if (instruction.operation == nullptr) {
            // In EV ADD16 pos, ADD16 is taken as the target and pos then fails as an operation;
            // only a first instruction without a prefix can point to that mistake.
            const bool swallowed = target != nullptr && program.count == 0 && instruction.prefix == Prefix::None;
            RefuseOperation(reader, swallowed ? Hint::TargetIsOperation : Hint::None, target);
            return false;
        }
        // PrefixRefusal needs this position later, when this reader is gone.
        instruction.operationOffset = reader.tokens.start();
        instruction.operationToken = reader.tokens.index();
        CopyName(why.operation, instruction.operation->name);
        if (!ReadOperands(reader, instruction)) {
            return false;
        }
        // Tested after the operands, so a malformed instruction past the limit is refused for its
        // own error, and before the store, which would otherwise write past the end of `code`.
        // Fail is not used because it would point at the last token read, not the first of the
        // instruction.
        if (program.count == kMaxInstructions) {
            why.kind = RefusalKind::TooManyInstructions;
            why.expected = Expected::Instruction;
            why.valueNumber = 0;
            why.high = kMaxInstructions;
            PlaceRefusal(why, text, first, firstIndex);
            return false;
        }
        Encode(instruction, condition);
        program.code[program.count++] = instruction;
    }
}

// Rebuilds the refusal from the stored offsets, so `text` must be the string that was checked and
// `k` a zero-based index below `program.count`. It points at the operation, not at its prefix.
void PrefixRefusal(const char *text, const EventProgram &program, int k, Refusal &why) {
    const Instruction &instruction = program.code[k];
    why = Refusal{};
    why.program = true;
    why.kind = RefusalKind::PrefixNotAllowed;
    why.expected = Expected::Operation;
    why.statement = k + 1;
    CopyName(why.operation, instruction.operation->name);
    PlaceRefusal(why, text, instruction.operationOffset, instruction.operationToken);
}

}  // namespace velmo
