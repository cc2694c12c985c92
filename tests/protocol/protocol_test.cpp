// velmodll and the virtual controller both read these tables, so a wrong
// number in them would go unnoticed between the two: each is checked here
// against the numbers of the byte protocol.
#include "velmo/protocol/bus.h"
#include "velmo/protocol/event_areas.h"
#include "velmo/protocol/frames.h"
#include "velmo/protocol/params.h"
#include "velmo/protocol/status.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(Protocol, BusCommandShapes) {
    struct Case {
        uint8_t opcode;
        size_t bytes;
        int replyBytes;
    } cases[] = {
        {100, 4, 0}, {101, 5, 0}, {68, 3, 1}, {69, 3, 2}, {70, 3, 4}, {96, 2, 0},
    };
    for (const Case &c : cases) {
        const BusCommandShape *shape = FindBusCommand(c.opcode);
        ASSERT_NE(shape, nullptr) << int(c.opcode);
        EXPECT_EQ(shape->Bytes(), c.bytes) << int(c.opcode);
        EXPECT_EQ(shape->replyBytes, c.replyBytes) << int(c.opcode);
        EXPECT_EQ(shape->addressBytes, c.opcode == 96 ? 0 : 2) << int(c.opcode);
    }
    for (const int other : {0, 1, 0x5A, 99, 102, 255}) EXPECT_EQ(FindBusCommand(uint8_t(other)), nullptr) << other;
}

// Headers from worked frames: the kind's base, the frame's words with its
// checksum, and the data words of the reply to a read request.
TEST(Protocol, FrameKindsByHeader) {
    struct Case {
        const char *frame;
        uint16_t header;
        uint16_t base;
        size_t words;
        int replyWords;
        int axis;
        int field;
    } cases[] = {
        {"16-bit write, axis 2, address 5", 0x8805, 0x8000, 3, 0, 2, 5},
        {"32-bit write, axis 1, address 7", 0xA407, 0xA000, 4, 0, 1, 7},
        {"64-bit write, axis 0, address 2", 0xE002, 0xE000, 6, 0, 0, 2},
        {"block of 3 words, axis 1", 0xC402, 0xC000, 6, 0, 1, 2},
        {"block of 1 word, axis 0", 0xC000, 0xC000, 4, 0, 0, 0},
        {"block of 1024 words, axis 7", 0xDFFF, 0xC000, 1027, 0, 7, 1023},
        {"trigger, axis 0, address 0", 0x4000, 0x4000, 2, 0, 0, 0},
        {"16-bit read, axis 7, address 1023", 0x1FFF, 0x0000, 2, 1, 7, 1023},
        {"32-bit read, axis 0, address 112", 0x2070, 0x2000, 2, 2, 0, 112},
        {"64-bit read, axis 3, address 9", 0x6C09, 0x6000, 2, 4, 3, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(ShapeOf(c.header).headerBase, c.base);
        EXPECT_EQ(FrameWords(c.header), c.words);
        EXPECT_EQ(ShapeOf(c.header).replyWords, c.replyWords);
        EXPECT_EQ(HeaderAxis(c.header), c.axis);
        EXPECT_EQ(HeaderField(c.header), c.field);
        EXPECT_EQ(FrameHeader(c.base, c.axis, c.field), c.header);
    }
}

// An event program loaded over a named parameter would change it: the areas
// (256-351 and 489 global, 160-255 and 89 per axis) hold no named word.
TEST(Protocol, EventAreasHoldNoNamedParameter) {
    EXPECT_EQ(kGlobalEventArea.enableWord, 489);
    EXPECT_EQ(kGlobalEventArea.firstWord, 256);
    EXPECT_EQ(kAxisEventArea.enableWord, 89);
    EXPECT_EQ(kAxisEventArea.firstWord, 160);
    EXPECT_EQ(kEventSlots * kInstructionWords, 96);
    for (const EventArea &area : {kGlobalEventArea, kAxisEventArea}) {
        for (const NamedParam &p : kNamedParams) {
            for (int a = p.address; a < p.address + p.words; ++a) {
                EXPECT_NE(a, area.enableWord) << p.name;
                EXPECT_FALSE(a >= area.firstWord && a < area.firstWord + kEventSlots * kInstructionWords) << p.name;
            }
        }
    }
}

TEST(Protocol, StatusBitsOfEachChannel) {
    EXPECT_EQ(kChannelStatusBits[0].cdHalfFull, 0x4000);
    EXPECT_EQ(kChannelStatusBits[0].rbEmpty, 0x0800);
    EXPECT_EQ(kChannelStatusBits[0].rbHalfFull, 0x0400);
    EXPECT_EQ(kChannelStatusBits[0].wsNotSame, 0x0002);
    EXPECT_EQ(kChannelStatusBits[1].cdHalfFull, 0x1000);
    EXPECT_EQ(kChannelStatusBits[1].rbEmpty, 0x0200);
    EXPECT_EQ(kChannelStatusBits[1].rbHalfFull, 0x0100);
    EXPECT_EQ(kChannelStatusBits[1].wsNotSame, 0x0001);
}

// Names that share an address or an alias spelling resolve as the
// dictionary does; a name not in the table would not compile.
static_assert(NamedAddress("tgvel") == 2);
static_assert(NamedAddress("mov") == 14);
static_assert(NamedAddress("pos") == 112);
static_assert(NamedAddress("aiolat") == 682 && NamedAddress("clraiolat") == 682);
static_assert(NamedAddress("delayus") == 704 && NamedAddress("delayout") == 704);

}  // namespace
}  // namespace velmo
