// Order and content of the dictionary, and the first-match lookup.
#include "dictionary.h"

#include <gtest/gtest.h>

#include <iterator>

namespace velmo {
namespace {

// The controller's parameter table, row by row: long name, alias, address,
// type, read-only, global. Entry i holds the long name, entry 82 + i the alias.
TEST(Dictionary, EveryEntryInItsPlace) {
    struct Row {
        const char *name;
        const char *alias;
        int address;
        int type;
        int readOnly;
        int gev;
    };
    // Neither names nor addresses are unique: "mov" is its own alias, aiolat and clraiolat share
    // address 682, and delayus and delayout share 704 with different types. Only the position
    // tells such entries apart, so the order of the rows is part of what is tested.
    const Row rows[] = {
        {"tgvel", "tgv", 2, 5, 0, 0},       {"tsmod", "tsm", 4, 1, 0, 0},      {"dist", "dis", 5, 5, 0, 0},
        {"tgpos", "tgp", 7, 5, 0, 0},       {"maxvel", "max", 9, 5, 0, 0},     {"accel", "acc", 11, 5, 0, 0},
        {"jerk", "jer", 13, 2, 0, 0},       {"mov", "mov", 14, 1, 0, 0},       {"profile", "pro", 15, 2, 0, 0},
        {"follow", "fol", 16, 2, 0, 0},     {"gear", "gea", 17, 0, 0, 0},      {"ratio", "rat", 18, 5, 0, 0},
        {"xerr", "xer", 59, 2, 0, 0},       {"settlewin", "sew", 60, 2, 0, 0}, {"settlen", "sen", 61, 2, 0, 0},
        {"trackwin", "tkw", 62, 2, 0, 0},   {"encfactor", "enf", 63, 2, 0, 0}, {"homeseq", "hsq", 64, 2, 0, 0},
        {"stopfilt", "stf", 65, 2, 0, 0},   {"stopmod", "stm", 66, 2, 0, 0},   {"exitfilt", "exf", 67, 2, 0, 0},
        {"psoftlim", "plm", 68, 5, 0, 0},   {"nsoftlim", "nlm", 70, 5, 0, 0},  {"hmposp", "hpp", 72, 5, 0, 0},
        {"hmposs", "hps", 74, 5, 0, 0},     {"lowvel", "lov", 76, 5, 0, 0},    {"breakp", "brk", 78, 5, 0, 0},
        {"jogscale", "jos", 80, 5, 0, 0},   {"home", "hom", 82, 1, 0, 0},      {"sethome", "seh", 83, 1, 0, 0},
        {"jog", "jog", 84, 1, 0, 0},        {"capture", "cap", 85, 1, 0, 0},   {"run", "run", 87, 1, 0, 0},
        {"clrsw", "cls", 88, 1, 0, 0},      {"encsctr", "sct", 531, 2, 0, 0},  {"encsclr", "scl", 532, 2, 0, 0},
        {"encpctr", "pct", 539, 2, 0, 0},   {"ena", "ena", 550, 2, 0, 0},      {"aio", "aio", 562, 2, 0, 0},
        {"aiod", "aid", 563, 2, 0, 0},      {"stepmod", "spm", 615, 2, 0, 0},  {"dirtime", "dit", 618, 2, 0, 0},
        {"steptime", "spt", 619, 2, 0, 0},  {"aioctr", "aic", 680, 2, 0, 0},   {"aiolat", "ail", 682, 2, 0, 0},
        {"clraiolat", "cai", 682, 2, 0, 0}, {"curvel", "vel", 91, 5, 1, 0},    {"actvel", "acv", 93, 3, 1, 0},
        {"section", "sec", 94, 1, 1, 0},    {"proffin", "fin", 95, 1, 1, 0},   {"outsettle", "ose", 96, 1, 1, 0},
        {"settled", "sed", 97, 1, 1, 0},    {"outtrack", "otk", 98, 1, 1, 0},  {"encp", "enp", 100, 5, 1, 0},
        {"encs", "ens", 102, 5, 1, 0},      {"cappos", "cpo", 104, 5, 1, 0},   {"status", "sta", 106, 2, 0, 0},
        {"error", "err", 107, 2, 0, 0},     {"poserr", "per", 109, 3, 1, 0},   {"pos", "pos", 112, 5, 1, 0},
        {"waitfilt", "waf", 479, 2, 0, 1},  {"waitequ", "wae", 480, 2, 0, 1},  {"out1axis", "o1a", 481, 0, 0, 1},
        {"out1ptr", "o1p", 482, 0, 0, 1},   {"out1filt", "o1f", 483, 2, 0, 1}, {"out1equ", "o1e", 484, 2, 0, 1},
        {"out2axis", "o2a", 485, 0, 0, 1},  {"out2ptr", "o2p", 486, 0, 0, 1},  {"out2filt", "o2f", 487, 2, 0, 1},
        {"out2equ", "o2e", 488, 2, 0, 1},   {"emstop", "ems", 500, 1, 0, 1},   {"hpause", "pau", 501, 1, 0, 1},
        {"gio", "gio", 560, 2, 0, 1},       {"giod", "gid", 561, 2, 0, 1},     {"runtime", "rut", 506, 2, 1, 1},
        {"xcycle", "xcy", 507, 2, 1, 1},    {"clkdiv", "div", 509, 2, 1, 1},   {"fwversion", "ver", 511, 2, 1, 1},
        {"sysclk", "clk", 628, 5, 1, 1},    {"naxis", "nax", 634, 2, 1, 1},    {"delayus", "dlu", 704, 4, 0, 1},
        {"delayout", "dlo", 704, 1, 1, 1},
    };
    // The loop below indexes the rows up to kLongNames; a table of another length stops the build
    // instead of reading past the end or leaving rows untested.
    static_assert(std::size(rows) == kLongNames);
    for (int i = 0; i < kLongNames; ++i) {
        const Row &row = rows[i];
        // Both halves must agree in everything but the name: row 0 is compared with entries 0 and
        // 82, row 81 with entries 81 and 163.
        for (const int index : {i, kLongNames + i}) {
            const ParamEntry &entry = kDictionary[index];
            SCOPED_TRACE(index);
            // The index equals i only in the first half, so this picks the long name there and the
            // alias in the second.
            EXPECT_STREQ(entry.name, index == i ? row.name : row.alias);
            EXPECT_EQ(entry.address, row.address);
            EXPECT_EQ(entry.type, row.type);
            EXPECT_EQ(entry.readOnly, row.readOnly);
            EXPECT_EQ(entry.gev, row.gev);
        }
    }
}

// Where alias and long name are the same word, the lower index must come back: "mov" stands at 7
// and again at 82 + 7 = 89, and the lookup gives 7. A search from the end, or of the aliases
// first, would fail here.
TEST(FindParam, FirstMatchWins) {
    struct Case {
        const char *name;
        int index;
    } cases[] = {
        {"tgvel", 0}, {"tgv", 82}, {"mov", 7},  {"jog", 30},  {"run", 32},     {"ena", 37},
        {"aio", 38},  {"pos", 59}, {"gio", 72}, {"dlo", 163}, {"delayus", 80}, {"delayout", 81},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FindParam(c.name), c.index) << c.name;
    }
}

TEST(FindParam, ExactAndCaseSensitive) {
    // "tgve" and "tgvelx" rule out a comparison by prefix in either direction, and the spaces and
    // the tab show that the lookup trims nothing. The empty name must not match as a prefix of the
    // first entry.
    for (const char *name : {"TGVEL", "Tgvel", "tgvel ", " tgvel", "tgve", "tgvelx", "", "mov\t"}) {
        EXPECT_EQ(FindParam(name), -1) << '"' << name << '"';
    }
    // A null name gives the same -1 as an unknown one, so it must be tested before any comparison.
    EXPECT_EQ(FindParam(nullptr), -1);
}

TEST(FindParam, NoLookupReachesAnAliasSpelledLikeALongName) {
    for (int i = 0; i < kParamEntries; ++i) {
        // Looking up the name of entry i can end at i or at an earlier entry with the same
        // spelling. Entry 89, the alias "mov", leads to 7; entry 82, "tgv", leads to itself.
        const int found = FindParam(kDictionary[i].name);
        EXPECT_LE(found, i) << kDictionary[i].name;
        // The text must match as well, since a lower index alone would also be met by a wrong
        // entry.
        EXPECT_STREQ(kDictionary[found].name, kDictionary[i].name);
    }
}

}  // namespace
}  // namespace velmo
