// The controller list's entries and the description each one opens.
#include "device_list.h"
#include "recording_library.h"

#include <gtest/gtest.h>

namespace dlgdemo {

namespace {

// Just one trailing [digits] is cut off, so brackets belonging to the description survive:
// A[1][12] opens A[1]. Without digits, or with text after the bracket, the entry stays whole.
TEST(DeviceList, AnEntryOpensItsWholeDescription) {
    struct Case {
        const char *entry;
        const char *description;
    };
    const Case cases[] = {
        {"USB Motion[0]", "USB Motion"},
        {"Axis [2] box[1]", "Axis [2] box"},
        {"A[1][12]", "A[1]"},
        {"[3]", ""},
        {"", ""},
        {"A[x]", "A[x]"},
        {"A[]", "A[]"},
        {"A[1]b", "A[1]b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DescriptionOfEntry(QString::fromUtf8(c.entry)), QString::fromUtf8(c.description)) << c.entry;
}

// Device 0 cannot be read and is left out, yet the others keep their numbers 1 to 3 instead of
// their places in the list. The %1 in a description must come through as plain text.
TEST(DeviceList, EntriesKeepTheirDeviceNumbers) {
    RecordingLibrary library;
    CommandLayer layer(library.Table());
    library.devices = {"A", "Axis [2] box", "%1 odd", "B"};
    library.unreadable = {0};
    const QStringList entries = SearchDevices(layer);
    EXPECT_EQ(entries, (QStringList{"Axis [2] box[1]", "%1 odd[2]", "B[3]"}));
    EXPECT_EQ(DescriptionOfEntry(entries[1]), "%1 odd");
    library.countFails = true;
    EXPECT_TRUE(SearchDevices(layer).isEmpty());
}

}  // namespace

}  // namespace dlgdemo
