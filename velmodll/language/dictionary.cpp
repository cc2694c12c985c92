#include "dictionary.h"

#include "velmodll.h"

namespace velmo {
namespace {

// One row per parameter: long name, alias, address, type, read-only, global.
// The order is part of the interface: LD walks the entries that follow the
// one it starts at, and the first match makes long names win over aliases.
struct Row {
    const char *name;
    const char *alias;
    int16_t address;
    int32_t type;
    bool readOnly;
    bool gev;
};

constexpr Row kRows[kLongNames] = {
    {"tgvel", "tgv", 2, VELMO_long, false, false},         {"tsmod", "tsm", 4, TYPE_COMMAND, false, false},
    {"dist", "dis", 5, VELMO_long, false, false},          {"tgpos", "tgp", 7, VELMO_long, false, false},
    {"maxvel", "max", 9, VELMO_long, false, false},        {"accel", "acc", 11, VELMO_long, false, false},
    {"jerk", "jer", 13, VELMO_uint, false, false},         {"mov", "mov", 14, TYPE_COMMAND, false, false},
    {"profile", "pro", 15, VELMO_uint, false, false},      {"follow", "fol", 16, VELMO_uint, false, false},
    {"gear", "gea", 17, TYPE_REFERENCE, false, false},     {"ratio", "rat", 18, VELMO_long, false, false},
    {"xerr", "xer", 59, VELMO_uint, false, false},         {"settlewin", "sew", 60, VELMO_uint, false, false},
    {"settlen", "sen", 61, VELMO_uint, false, false},      {"trackwin", "tkw", 62, VELMO_uint, false, false},
    {"encfactor", "enf", 63, VELMO_uint, false, false},    {"homeseq", "hsq", 64, VELMO_uint, false, false},
    {"stopfilt", "stf", 65, VELMO_uint, false, false},     {"stopmod", "stm", 66, VELMO_uint, false, false},
    {"exitfilt", "exf", 67, VELMO_uint, false, false},     {"psoftlim", "plm", 68, VELMO_long, false, false},
    {"nsoftlim", "nlm", 70, VELMO_long, false, false},     {"hmposp", "hpp", 72, VELMO_long, false, false},
    {"hmposs", "hps", 74, VELMO_long, false, false},       {"lowvel", "lov", 76, VELMO_long, false, false},
    {"breakp", "brk", 78, VELMO_long, false, false},       {"jogscale", "jos", 80, VELMO_long, false, false},
    {"home", "hom", 82, TYPE_COMMAND, false, false},       {"sethome", "seh", 83, TYPE_COMMAND, false, false},
    {"jog", "jog", 84, TYPE_COMMAND, false, false},        {"capture", "cap", 85, TYPE_COMMAND, false, false},
    {"run", "run", 87, TYPE_COMMAND, false, false},        {"clrsw", "cls", 88, TYPE_COMMAND, false, false},
    {"encsctr", "sct", 531, VELMO_uint, false, false},     {"encsclr", "scl", 532, VELMO_uint, false, false},
    {"encpctr", "pct", 539, VELMO_uint, false, false},     {"ena", "ena", 550, VELMO_uint, false, false},
    {"aio", "aio", 562, VELMO_uint, false, false},         {"aiod", "aid", 563, VELMO_uint, false, false},
    {"stepmod", "spm", 615, VELMO_uint, false, false},     {"dirtime", "dit", 618, VELMO_uint, false, false},
    {"steptime", "spt", 619, VELMO_uint, false, false},    {"aioctr", "aic", 680, VELMO_uint, false, false},
    {"aiolat", "ail", 682, VELMO_uint, false, false},      {"clraiolat", "cai", 682, VELMO_uint, false, false},
    {"curvel", "vel", 91, VELMO_long, true, false},        {"actvel", "acv", 93, VELMO_int, true, false},
    {"section", "sec", 94, TYPE_COMMAND, true, false},     {"proffin", "fin", 95, TYPE_COMMAND, true, false},
    {"outsettle", "ose", 96, TYPE_COMMAND, true, false},   {"settled", "sed", 97, TYPE_COMMAND, true, false},
    {"outtrack", "otk", 98, TYPE_COMMAND, true, false},    {"encp", "enp", 100, VELMO_long, true, false},
    {"encs", "ens", 102, VELMO_long, true, false},         {"cappos", "cpo", 104, VELMO_long, true, false},
    {"status", "sta", 106, VELMO_uint, false, false},      {"error", "err", 107, VELMO_uint, false, false},
    {"poserr", "per", 109, VELMO_int, true, false},        {"pos", "pos", 112, VELMO_long, true, false},
    {"waitfilt", "waf", 479, VELMO_uint, false, true},     {"waitequ", "wae", 480, VELMO_uint, false, true},
    {"out1axis", "o1a", 481, TYPE_REFERENCE, false, true}, {"out1ptr", "o1p", 482, TYPE_REFERENCE, false, true},
    {"out1filt", "o1f", 483, VELMO_uint, false, true},     {"out1equ", "o1e", 484, VELMO_uint, false, true},
    {"out2axis", "o2a", 485, TYPE_REFERENCE, false, true}, {"out2ptr", "o2p", 486, TYPE_REFERENCE, false, true},
    {"out2filt", "o2f", 487, VELMO_uint, false, true},     {"out2equ", "o2e", 488, VELMO_uint, false, true},
    {"emstop", "ems", 500, TYPE_COMMAND, false, true},     {"hpause", "pau", 501, TYPE_COMMAND, false, true},
    {"gio", "gio", 560, VELMO_uint, false, true},          {"giod", "gid", 561, VELMO_uint, false, true},
    {"runtime", "rut", 506, VELMO_uint, true, true},       {"xcycle", "xcy", 507, VELMO_uint, true, true},
    {"clkdiv", "div", 509, VELMO_uint, true, true},        {"fwversion", "ver", 511, VELMO_uint, true, true},
    {"sysclk", "clk", 628, VELMO_long, true, true},        {"naxis", "nax", 634, VELMO_uint, true, true},
    {"delayus", "dlu", 704, VELMO_ulong, false, true},     {"delayout", "dlo", 704, TYPE_COMMAND, true, true},
};

constexpr ParamEntry MakeEntry(const char *name, const Row &row) {
    ParamEntry entry{};
    for (int i = 0; name[i] != '\0' && i < 23; ++i) {
        entry.name[i] = name[i];
    }
    entry.address = row.address;
    entry.type = row.type;
    entry.readOnly = row.readOnly ? 1 : 0;
    entry.gev = row.gev ? 1 : 0;
    return entry;
}

constexpr std::array<ParamEntry, kParamEntries> MakeDictionary() {
    std::array<ParamEntry, kParamEntries> table{};
    for (int i = 0; i < kLongNames; ++i) {
        table[i] = MakeEntry(kRows[i].name, kRows[i]);
        table[kLongNames + i] = MakeEntry(kRows[i].alias, kRows[i]);
    }
    return table;
}

}  // namespace

constinit const std::array<ParamEntry, kParamEntries> kDictionary = MakeDictionary();

int FindParam(const char *name) {
    if (name == nullptr) {
        return -1;
    }
    for (int index = 0; index < kParamEntries; ++index) {
        const auto *entry = reinterpret_cast<const unsigned char *>(kDictionary[index].name);
        const auto *text = reinterpret_cast<const unsigned char *>(name);
        int i = 0;
        while (entry[i] == text[i] && entry[i] != 0) {
            ++i;
        }
        if (entry[i] == text[i]) {
            return index;
        }
    }
    return -1;
}

int TypeWords(int32_t type) {
    switch (type) {
    case VELMO_ulong:
    case VELMO_long: return 2;
    case VELMO_double: return 4;
    default: return 1;
    }
}

uint32_t TypeAccess(int32_t type) {
    switch (type) {
    case VELMO_ulong:
    case VELMO_long: return ACCESS_32;
    case VELMO_double: return ACCESS_64;
    default: return ACCESS_16;
    }
}

}  // namespace velmo
