// The checking pass of event programs: reads a whole program from "EV" to
// "ENDEV" into the words of its instructions, or says why it is refused.
#pragma once

#include "event_tables.h"
#include "velmo/language/refusal.h"
#include "velmo/protocol/event_areas.h"

#include <cstddef>
#include <cstdint>

namespace velmo {

enum class Prefix { None, If, At };

struct Instruction {
    const EventOperation *operation = nullptr;
    Prefix prefix = Prefix::None;
    // False for an operation that may not follow its prefix: the checking
    // pass lets it through and the encoding pass refuses it.
    bool encodable = true;
    uint16_t words[kInstructionWords] = {};  // words the form does not set stay 0
    size_t operationOffset = 0;              // where its operation token stands
    int operationToken = 0;
};

struct EventProgram {
    int axisField = 0;
    EventArea area = kGlobalEventArea;
    int count = 0;
    Instruction code[kMaxInstructions];
};

// Checks `text` by the grammar and fills `program`; false, with the reason
// in `why`, for a program that breaks it.
bool CheckProgram(const char *text, EventProgram &program, language::Refusal &why);

// The reason the encoding pass refuses instruction `k` of a checked
// program with (its operation does not follow a prefix).
void PrefixRefusal(const char *text, const EventProgram &program, int k, language::Refusal &why);

}  // namespace velmo
