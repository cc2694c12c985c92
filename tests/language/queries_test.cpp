// The six dictionary queries through the library's exports.
#include "velmodll.h"

#include <gtest/gtest.h>

namespace {

// One expected dictionary entry. Two names can share an address and still differ in type and
// access: delayout and delayus are both at 704, but one is type 1 and read-only, the other type 4
// and writable. An entry is therefore identified by its name, not by its address.
struct Found {
    const char *name;
    int16_t address;
    int32_t type;
    uint8_t readOnly;
    uint8_t gev;
};

TEST(ParamQueries, FoundNamesReportTheirEntry) {
    const Found cases[] = {
        {"tgvel", 2, 5, 0, 0},     {"tgv", 2, 5, 0, 0},         {"delayout", 704, 1, 1, 1}, {"dlo", 704, 1, 1, 1},
        {"delayus", 704, 4, 0, 1}, {"clraiolat", 682, 2, 0, 0}, {"aiolat", 682, 2, 0, 0},   {"actvel", 93, 3, 1, 0},
        {"gear", 17, 0, 0, 0},     {"waitfilt", 479, 2, 0, 1},  {"pos", 112, 5, 1, 0},
    };
    for (const Found &c : cases) {
        SCOPED_TRACE(c.name);
        int16_t address = 0;
        int32_t type = 0;
        // Both flags start at 9, a value no entry has, so a call that returned 1 without filling
        // them would fail the comparisons below.
        uint8_t readOnly = 9, gev = 9;
        EXPECT_EQ(VELMO_GetParamOption(c.name, &address, &type, &readOnly, &gev), 1);
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(readOnly, c.readOnly);
        EXPECT_EQ(gev, c.gev);
        EXPECT_EQ(VELMO_GetParamAddr(c.name), c.address);
        EXPECT_EQ(VELMO_GetParamType(c.name), c.type);
        EXPECT_EQ(VELMO_IsVelmoParam(c.name), 1);
        EXPECT_EQ(VELMO_IsParamReadOnly(c.name), c.readOnly);
        EXPECT_EQ(VELMO_IsParamGev(c.name), c.gev);
    }
}

TEST(ParamQueries, MissesGiveTheNotFoundValues) {
    for (const char *name : {"TGVEL", "Tgvel", "tgvel ", "", "nosuch", "runtim"}) {
        SCOPED_TRACE(name);
        int16_t address = 5;
        int32_t type = 5;
        uint8_t readOnly = 1, gev = 0x5A;
        EXPECT_EQ(VELMO_GetParamOption(name, &address, &type, &readOnly, &gev), 0);
        EXPECT_EQ(address, -1);
        EXPECT_EQ(type, 8);
        EXPECT_EQ(readOnly, 0);
        EXPECT_EQ(gev, 0x5A);  // left as it was
        EXPECT_EQ(VELMO_GetParamAddr(name), -1);
        EXPECT_EQ(VELMO_GetParamType(name), 8);
        EXPECT_EQ(VELMO_IsVelmoParam(name), 0);
        EXPECT_EQ(VELMO_IsParamReadOnly(name), 0);
        // The single query answers 0 on a miss, while GetParamOption leaves its gev output
        // untouched; a caller of the latter must test the return value before using gev.
        EXPECT_EQ(VELMO_IsParamGev(name), 0);
    }
}

TEST(ParamQueries, AddressIsWrittenAsSixteenBitsOnly) {
    // The second element lies directly behind the address output. A 32-bit store of -1 would turn
    // it from 0x7777 into 0xFFFF.
    int16_t words[2] = {5, 0x7777};
    int32_t type = 0;
    uint8_t readOnly = 0, gev = 0;
    ASSERT_EQ(VELMO_GetParamOption("nosuch", &words[0], &type, &readOnly, &gev), 0);
    EXPECT_EQ(words[0], -1);
    EXPECT_EQ(words[1], 0x7777);
}

TEST(ParamQueries, NullNameIsNotInTheDictionary) {
    EXPECT_EQ(VELMO_IsVelmoParam(nullptr), 0);
    EXPECT_EQ(VELMO_GetParamType(nullptr), 8);
    EXPECT_EQ(VELMO_GetParamAddr(nullptr), -1);
}

}  // namespace
