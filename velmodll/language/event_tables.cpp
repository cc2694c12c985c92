/*
 * Holds the operation and condition tables and searches them by exact name. The finders return
 * pointers into the constant arrays, valid for the whole run, or null; the At functions take an
 * index from 0 to the matching count minus 1 and do not check it.
 */
#include "event_tables.h"

#include <cstring>
#include <iterator>

namespace velmo {
namespace {

using enum OperandForm;

constexpr EventOperation kOperations[] = {
    {"ADD16", Arithmetic, 0x8000, true, 0x0000, 0x0800},
    {"ADD32", Arithmetic, 0x8004, true, 0x0004, 0x0804},
    {"SUB16", Arithmetic, 0x9000, true, 0x1000, 0x1800},
    {"SUB32", Arithmetic, 0x9004, true, 0x1004, 0x1804},
    {"MUL16A", Arithmetic, 0xA000, true, 0x2000, 0x2800},
    {"MUL32L", Arithmetic, 0xA004, true, 0x2004, 0x2804},
    {"MUL32H", Arithmetic, 0xA008, false, 0, 0},
    {"MUL32A", Arithmetic, 0xA00C, false, 0, 0},
    {"DIV64", Arithmetic, 0xB000, false, 0, 0},
    {"COPY", Copy, 0xD000, false, 0, 0},
    {"LOGIC", Logic, 0xE000, false, 0, 0},
};

// Checks the prefix opcodes at compile time. For ADD32, 0x8004 & 0x7FFF is 0x0004, and with 0x0800
// set it is 0x0804.
constexpr bool PrefixOpcodesFollowRule() {
    for (const EventOperation &op : kOperations) {
        if (op.prefixable && (op.ifOpcode != (op.opcode & 0x7FFF) || op.atOpcode != (op.ifOpcode | 0x0800))) {
            return false;
        }
    }
    return true;
}
static_assert(PrefixOpcodesFollowRule());

// The codes use only bits 0, 1, 8 and 9, which are clear in the prefixed opcodes above, so ORing a
// code in loses nothing.
constexpr EventCondition kConditions[] = {
    {"Z", 0x0200}, {"NZ", 0x0202}, {"G", 0x0303}, {"GE", 0x0101}, {"L", 0x0100}, {"LE", 0x0300},
};

}  // namespace

const EventOperation *FindOperation(const char *name) {
    for (const EventOperation &op : kOperations) {
        if (std::strcmp(op.name, name) == 0) {
            return &op;
        }
    }
    return nullptr;
}

const EventCondition *FindCondition(const char *name) {
    for (const EventCondition &condition : kConditions) {
        if (std::strcmp(condition.name, name) == 0) {
            return &condition;
        }
    }
    return nullptr;
}

int OperationCount() { return static_cast<int>(std::size(kOperations)); }
const EventOperation &OperationAt(int i) { return kOperations[i]; }
int ConditionCount() { return static_cast<int>(std::size(kConditions)); }
const EventCondition &ConditionAt(int i) { return kConditions[i]; }

}  // namespace velmo
