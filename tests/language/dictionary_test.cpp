// Order and content of the dictionary, and the first-match lookup.
#include "dictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velmo {
namespace {

TEST(Dictionary, AliasesMirrorTheirLongNames) {
    for (int i = 0; i < kLongNames; ++i) {
        const ParamEntry &entry = kDictionary[i];
        const ParamEntry &alias = kDictionary[kLongNames + i];
        SCOPED_TRACE(std::string(entry.name) + " / " + alias.name);
        EXPECT_EQ(alias.address, entry.address);
        EXPECT_EQ(alias.type, entry.type);
        EXPECT_EQ(alias.readOnly, entry.readOnly);
        EXPECT_EQ(alias.gev, entry.gev);
        EXPECT_EQ(std::strlen(alias.name), 3u);
    }
}

TEST(Dictionary, TypeCountsAndAddressRange) {
    int uints = 0, longs = 0, others = 0;
    for (int i = 0; i < kLongNames; ++i) {
        const ParamEntry &entry = kDictionary[i];
        EXPECT_GE(entry.address, 2);
        EXPECT_LE(entry.address, 704);
        if (entry.type == VELMO_uint) ++uints;
        else if (entry.type == VELMO_long) ++longs;
        else if (entry.type != TYPE_REFERENCE && entry.type != TYPE_COMMAND) ++others;
    }
    EXPECT_EQ(uints, 39);
    EXPECT_EQ(longs, 19);
    EXPECT_EQ(others, 3);   // actvel, poserr (3) and delayus (4)
}

TEST(Dictionary, EntriesAtFixedPlaces) {
    struct Case { int index; const char *name; int address; } cases[] = {
        {0, "tgvel", 2}, {45, "clraiolat", 682}, {46, "curvel", 91}, {73, "giod", 561},
        {74, "runtime", 506}, {81, "delayout", 704}, {82, "tgv", 2}, {89, "mov", 14},
        {141, "pos", 112}, {163, "dlo", 704},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(kDictionary[c.index].name, c.name);
        EXPECT_EQ(kDictionary[c.index].address, c.address);
    }
}

TEST(FindParam, FirstMatchWins) {
    struct Case { const char *name; int index; } cases[] = {
        {"tgvel", 0}, {"tgv", 82}, {"mov", 7}, {"jog", 30}, {"run", 32}, {"ena", 37},
        {"aio", 38}, {"pos", 59}, {"gio", 72}, {"dlo", 163}, {"delayus", 80}, {"delayout", 81},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FindParam(c.name), c.index) << c.name;
    }
}

TEST(FindParam, ExactAndCaseSensitive) {
    for (const char *name : {"TGVEL", "Tgvel", "tgvel ", " tgvel", "tgve", "tgvelx", "", "mov\t"}) {
        EXPECT_EQ(FindParam(name), -1) << '"' << name << '"';
    }
    EXPECT_EQ(FindParam(nullptr), -1);
}

TEST(FindParam, NoLookupReachesAnAliasSpelledLikeALongName) {
    for (int i = 0; i < kParamEntries; ++i) {
        const int found = FindParam(kDictionary[i].name);
        EXPECT_LE(found, i) << kDictionary[i].name;
        EXPECT_STREQ(kDictionary[found].name, kDictionary[i].name);
    }
}

}  // namespace
}  // namespace velmo
