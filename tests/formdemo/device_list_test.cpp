// Search and connect: the device list entries, the bracket rule and the
// four messages of the connect path.
#include "device_list.h"
#include "harness.h"

#include <QPushButton>

namespace formdemo::test {
namespace {

// The index stands between the last "[" and the last "]", and the description is all that precedes
// that "[", so a device name may contain brackets of its own. A fraction is cut, 1.9 to 1, and
// text that is no number counts as 0. Brackets that are missing or in the wrong order, or a number
// too large for an int, give no entry.
TEST(ParseDeviceEntry, IndexFromTheLastBracketPair) {
    const struct {
        const char *entry;
        std::optional<int> index;
        const char *description;
    } cases[] = {
        {"ABC[0]", 0, "ABC"},
        {"A[1]B[3]", 3, "A[1]B"},
        {"A]B[2]", 2, "A]B"},
        {"A[B[4]", 4, "A[B"},
        {"X[1.9]", 1, "X"},
        {"X[x]", 0, "X"},
        {"[5]", 5, ""},
        {"请搜索设备", std::nullopt, ""},
        {"ABC]0[", std::nullopt, ""},
        {"ABC[0", std::nullopt, ""},
        {"A[99999999999]", std::nullopt, ""},
    };
    for (const auto &c : cases) {
        const auto parsed = ParseDeviceEntry(QString::fromUtf8(c.entry));
        // Must stop the test on a mismatch, since the checks below dereference both optionals.
        ASSERT_EQ(parsed.has_value(), c.index.has_value()) << c.entry;
        if (parsed) {
            EXPECT_EQ(parsed->index, *c.index) << c.entry;
            EXPECT_EQ(parsed->description, QString::fromUtf8(c.description)) << c.entry;
        }
    }
}

QStringList Entries(const Harness &h) {
    QStringList entries;
    auto *combo = h.find<QComboBox>("Combo1");
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
}

TEST(Search, ListsEachDeviceWithItsIndex) {
    Harness h;
    // The middle device gives no description. It is left out of the list, but the third keeps its
    // own index 2, because that index is what connecting later passes to the library.
    h.recorder.devices = {std::string("ABC"), std::nullopt, std::string("Velmo[x]")};
    h.click("Command4");
    EXPECT_EQ(Entries(h), (QStringList{"ABC[0]", "Velmo[x][2]"}));
    EXPECT_EQ(h.find<QComboBox>("Combo1")->currentText(), "ABC[0]");
    EXPECT_EQ(h.recorder.all(), (QStringList{"List count", "List 0", "List 1", "List 2"}));
    EXPECT_TRUE(h.prompts.shown.isEmpty());
}

// A failed count and an empty result each leave one text in the list instead of a message box. A
// device without a description counts as not found, the same as no device at all.
TEST(Search, FailureAndEmptyResult) {
    Harness h;
    h.recorder.countResult = RC_NOT_READY;
    h.click("Command4");
    EXPECT_EQ(Entries(h), QStringList{"搜索失败"});
    h.recorder.countResult = RC_OK;
    h.recorder.devices = {std::nullopt};
    h.click("Command4");
    EXPECT_EQ(Entries(h), QStringList{"没有找到设备"});
    h.recorder.devices.clear();
    h.click("Command4");
    EXPECT_EQ(Entries(h), QStringList{"没有找到设备"});
}

TEST(Search, DescriptionThatFillsTheBufferIsCutAtSixtyFourBytes) {
    Harness h;
    const std::string full(64, 'D');
    h.recorder.devices = {full + "overflow"};
    h.click("Command4");
    EXPECT_EQ(Entries(h), QStringList{QString::fromStdString(full) + "[0]"});
    // Connecting reads the description again and compares it with the entry. Both readings have to
    // cut the 64 bytes alike, or the device would be taken for another one.
    h.click("Command5");  // and it connects
    EXPECT_TRUE(h.session.Connected());
}

TEST(Connect, SuccessEnablesTheSoftLimitsAndSearchDisconnects) {
    Harness h;
    // The entry becomes "A[1]B[0]", so the Open 0 below also shows that the last bracket pair is
    // used.
    h.recorder.devices = {std::string("A[1]B")};
    h.click("Command4");
    EXPECT_FALSE(h.find("Text1")->isEnabled());
    h.click("Command5");
    EXPECT_EQ(h.session.DeviceHandle, RecordingTable::Handle());
    EXPECT_EQ(h.find<QPushButton>("Command5")->text(), "断开设备");
    EXPECT_TRUE(h.find("Text1")->isEnabled());
    EXPECT_TRUE(h.find("Text2")->isEnabled());
    // The second List 0 comes from the connect: it makes sure that the index still means the same
    // device before opening it.
    EXPECT_EQ(h.recorder.all(), (QStringList{"List count", "List 0", "List 0", "Open 0"}));

    h.recorder.clear();
    h.click("Command4");  // a new search while connected closes the device first
    EXPECT_FALSE(h.session.Connected());
    EXPECT_EQ(h.find<QPushButton>("Command5")->text(), "连接设备");
    EXPECT_FALSE(h.find("Text1")->isEnabled());
    // The Close comes before the count, with the handle that was open.
    EXPECT_EQ(h.recorder.all(), (QStringList{"Close", "List count", "List 0"}));
    EXPECT_EQ(h.recorder.calls[0].handle, RecordingTable::Handle());
}

TEST(Connect, DisconnectClosesAndResets) {
    Harness h;
    h.connectDevice();
    h.click("Command5");
    EXPECT_EQ(h.recorder.all(), QStringList{"Close"});
    EXPECT_FALSE(h.session.Connected());
    EXPECT_EQ(h.find<QPushButton>("Command5")->text(), "连接设备");
    EXPECT_FALSE(h.find("Text2")->isEnabled());
}

// The checks run in a fixed order: brackets, device present, same description, open. The calls of
// each case show where the path ended; after a wrong description, for instance, no Open is tried.
TEST(Connect, TheFourMessagesEndInALineBreak) {
    const struct {
        const char *name;
        std::function<void(Harness &)> arrange;
        const char *message;
        QStringList calls;
    } cases[] = {
        {"no brackets", [](Harness &) {}, "设备名错误\r\n", {}},
        {"device gone",
         [](Harness &h) { h.recorder.devices = {std::nullopt}; },
         "找不到此设备,请确定此设备是否连接!请重新搜索后再重试!\r\n",
         {"List 0"}},
        {"index now another device",
         [](Harness &h) { h.recorder.devices = {std::string("Other")}; },
         "错误的设备名!请重新搜索后再重试!\r\n",
         {"List 0"}},
        {"open fails",
         [](Harness &h) { h.recorder.openResult = RC_NOT_OPENED; },
         "连接设备失败!\r\n",
         {"List 0", "Open 0"}},
    };
    for (const auto &c : cases) {
        Harness h;
        // Without a search Combo1 still holds its initial text, which has no brackets. The other
        // cases need a valid entry first.
        if (QString::fromUtf8(c.name) != "no brackets") {
            h.click("Command4");  // lists "Velmo Virtual Controller[0]"
            h.recorder.clear();
        }
        // Changed only after the search, so the listed entry is out of date by the time Command5
        // uses it.
        c.arrange(h);
        h.click("Command5");
        EXPECT_EQ(h.prompts.shown, QStringList{Box(QString::fromUtf8(c.message))}) << c.name;
        EXPECT_EQ(h.recorder.all(), c.calls) << c.name;
        EXPECT_FALSE(h.session.Connected()) << c.name;
        EXPECT_EQ(h.find<QPushButton>("Command5")->text(), "连接设备") << c.name;
    }
}

}  // namespace
}  // namespace formdemo::test
