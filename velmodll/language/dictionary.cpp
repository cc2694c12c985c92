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
    {"tgvel", "tgv", 2, VELMO_TYPE_LONG, false, false},
    {"tsmod", "tsm", 4, VELMO_TYPE_COMMAND, false, false},
    {"dist", "dis", 5, VELMO_TYPE_LONG, false, false},
    {"tgpos", "tgp", 7, VELMO_TYPE_LONG, false, false},
    {"maxvel", "max", 9, VELMO_TYPE_LONG, false, false},
    {"accel", "acc", 11, VELMO_TYPE_LONG, false, false},
    {"jerk", "jer", 13, VELMO_TYPE_UINT, false, false},
    {"mov", "mov", 14, VELMO_TYPE_COMMAND, false, false},
    {"profile", "pro", 15, VELMO_TYPE_UINT, false, false},
    {"follow", "fol", 16, VELMO_TYPE_UINT, false, false},
    {"gear", "gea", 17, VELMO_TYPE_REFERENCE, false, false},
    {"ratio", "rat", 18, VELMO_TYPE_LONG, false, false},
    {"xerr", "xer", 59, VELMO_TYPE_UINT, false, false},
    {"settlewin", "sew", 60, VELMO_TYPE_UINT, false, false},
    {"settlen", "sen", 61, VELMO_TYPE_UINT, false, false},
    {"trackwin", "tkw", 62, VELMO_TYPE_UINT, false, false},
    {"encfactor", "enf", 63, VELMO_TYPE_UINT, false, false},
    {"homeseq", "hsq", 64, VELMO_TYPE_UINT, false, false},
    {"stopfilt", "stf", 65, VELMO_TYPE_UINT, false, false},
    {"stopmod", "stm", 66, VELMO_TYPE_UINT, false, false},
    {"exitfilt", "exf", 67, VELMO_TYPE_UINT, false, false},
    {"psoftlim", "plm", 68, VELMO_TYPE_LONG, false, false},
    {"nsoftlim", "nlm", 70, VELMO_TYPE_LONG, false, false},
    {"hmposp", "hpp", 72, VELMO_TYPE_LONG, false, false},
    {"hmposs", "hps", 74, VELMO_TYPE_LONG, false, false},
    {"lowvel", "lov", 76, VELMO_TYPE_LONG, false, false},
    {"breakp", "brk", 78, VELMO_TYPE_LONG, false, false},
    {"jogscale", "jos", 80, VELMO_TYPE_LONG, false, false},
    {"home", "hom", 82, VELMO_TYPE_COMMAND, false, false},
    {"sethome", "seh", 83, VELMO_TYPE_COMMAND, false, false},
    {"jog", "jog", 84, VELMO_TYPE_COMMAND, false, false},
    {"capture", "cap", 85, VELMO_TYPE_COMMAND, false, false},
    {"run", "run", 87, VELMO_TYPE_COMMAND, false, false},
    {"clrsw", "cls", 88, VELMO_TYPE_COMMAND, false, false},
    {"encsctr", "sct", 531, VELMO_TYPE_UINT, false, false},
    {"encsclr", "scl", 532, VELMO_TYPE_UINT, false, false},
    {"encpctr", "pct", 539, VELMO_TYPE_UINT, false, false},
    {"ena", "ena", 550, VELMO_TYPE_UINT, false, false},
    {"aio", "aio", 562, VELMO_TYPE_UINT, false, false},
    {"aiod", "aid", 563, VELMO_TYPE_UINT, false, false},
    {"stepmod", "spm", 615, VELMO_TYPE_UINT, false, false},
    {"dirtime", "dit", 618, VELMO_TYPE_UINT, false, false},
    {"steptime", "spt", 619, VELMO_TYPE_UINT, false, false},
    {"aioctr", "aic", 680, VELMO_TYPE_UINT, false, false},
    {"aiolat", "ail", 682, VELMO_TYPE_UINT, false, false},
    {"clraiolat", "cai", 682, VELMO_TYPE_UINT, false, false},
    {"curvel", "vel", 91, VELMO_TYPE_LONG, true, false},
    {"actvel", "acv", 93, VELMO_TYPE_INT, true, false},
    {"section", "sec", 94, VELMO_TYPE_COMMAND, true, false},
    {"proffin", "fin", 95, VELMO_TYPE_COMMAND, true, false},
    {"outsettle", "ose", 96, VELMO_TYPE_COMMAND, true, false},
    {"settled", "sed", 97, VELMO_TYPE_COMMAND, true, false},
    {"outtrack", "otk", 98, VELMO_TYPE_COMMAND, true, false},
    {"encp", "enp", 100, VELMO_TYPE_LONG, true, false},
    {"encs", "ens", 102, VELMO_TYPE_LONG, true, false},
    {"cappos", "cpo", 104, VELMO_TYPE_LONG, true, false},
    {"status", "sta", 106, VELMO_TYPE_UINT, false, false},
    {"error", "err", 107, VELMO_TYPE_UINT, false, false},
    {"poserr", "per", 109, VELMO_TYPE_INT, true, false},
    {"pos", "pos", 112, VELMO_TYPE_LONG, true, false},
    {"waitfilt", "waf", 479, VELMO_TYPE_UINT, false, true},
    {"waitequ", "wae", 480, VELMO_TYPE_UINT, false, true},
    {"out1axis", "o1a", 481, VELMO_TYPE_REFERENCE, false, true},
    {"out1ptr", "o1p", 482, VELMO_TYPE_REFERENCE, false, true},
    {"out1filt", "o1f", 483, VELMO_TYPE_UINT, false, true},
    {"out1equ", "o1e", 484, VELMO_TYPE_UINT, false, true},
    {"out2axis", "o2a", 485, VELMO_TYPE_REFERENCE, false, true},
    {"out2ptr", "o2p", 486, VELMO_TYPE_REFERENCE, false, true},
    {"out2filt", "o2f", 487, VELMO_TYPE_UINT, false, true},
    {"out2equ", "o2e", 488, VELMO_TYPE_UINT, false, true},
    {"emstop", "ems", 500, VELMO_TYPE_COMMAND, false, true},
    {"hpause", "pau", 501, VELMO_TYPE_COMMAND, false, true},
    {"gio", "gio", 560, VELMO_TYPE_UINT, false, true},
    {"giod", "gid", 561, VELMO_TYPE_UINT, false, true},
    {"runtime", "rut", 506, VELMO_TYPE_UINT, true, true},
    {"xcycle", "xcy", 507, VELMO_TYPE_UINT, true, true},
    {"clkdiv", "div", 509, VELMO_TYPE_UINT, true, true},
    {"fwversion", "ver", 511, VELMO_TYPE_UINT, true, true},
    {"sysclk", "clk", 628, VELMO_TYPE_LONG, true, true},
    {"naxis", "nax", 634, VELMO_TYPE_UINT, true, true},
    {"delayus", "dlu", 704, VELMO_TYPE_ULONG, false, true},
    {"delayout", "dlo", 704, VELMO_TYPE_COMMAND, true, true},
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
    case VELMO_TYPE_ULONG:
    case VELMO_TYPE_LONG: return 2;
    case VELMO_TYPE_DOUBLE: return 4;
    default: return 1;
    }
}

uint32_t TypeAccess(int32_t type) {
    switch (type) {
    case VELMO_TYPE_ULONG:
    case VELMO_TYPE_LONG: return ACCESS_32;
    case VELMO_TYPE_DOUBLE: return ACCESS_64;
    default: return ACCESS_16;
    }
}

}  // namespace velmo
