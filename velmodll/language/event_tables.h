// The instruction set of event programs: operations with their operand
// forms and opcodes, and the conditions of the IF and @ prefixes. The
// checking and the encoding pass both read these tables.
#pragma once

#include "velmo/protocol/event_areas.h"

#include <cstdint>

namespace velmo {

enum class OperandForm {
    Arithmetic,  // P P [P]
    Copy,        // P N P
    Logic,       // P N N N [P]
};

struct EventOperation {
    const char *name;
    OperandForm form;
    uint16_t opcode;    // without a prefix
    bool prefixable;    // allowed after an IF or @ condition
    uint16_t ifOpcode;  // opcode after IF: bit 15 cleared
    uint16_t atOpcode;  // opcode after @: the IF opcode with bit 11 set
};

struct EventCondition {
    const char *name;  // as written after IF or @
    uint16_t code;     // ORed into the opcode word
};

// The operation called `name` exactly, or null.
const EventOperation *FindOperation(const char *name);
// The condition called `name` exactly (without IF or @), or null.
const EventCondition *FindCondition(const char *name);

// The tables in their order, for the names a refusal offers.
int OperationCount();
const EventOperation &OperationAt(int i);
int ConditionCount();
const EventCondition &ConditionAt(int i);

// The largest count a COPY takes.
constexpr int kMaxCopyCount = 1024;

}  // namespace velmo
