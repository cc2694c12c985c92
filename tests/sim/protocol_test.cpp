// The simulator's messages: every kind survives encoding and decoding, and
// the decoder refuses whatever cannot be a valid message.
#include "sim/protocol.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velmo::sim {
namespace {

// Checks the message encoding in both directions. Requests from Make and handmade replies pass
// through encoder and decoder and are compared field by field, some encodings are compared byte
// for byte, and damaged input has to come back as Bad or Incomplete. Framed puts the little-endian
// length before a handmade body, so that a bad body is refused for its own content and not for a
// wrong length. A body starts with its kind, and a reply's kind is the request's with the top bit
// set: 0x81 answers 1.
std::vector<uint8_t> Framed(std::vector<uint8_t> body) {
    std::vector<uint8_t> bytes(kLengthBytes + body.size());
    for (size_t i = 0; i < kLengthBytes; ++i) bytes[i] = uint8_t(body.size() >> (8 * i));
    std::copy(body.begin(), body.end(), bytes.begin() + std::ptrdiff_t(kLengthBytes));
    return bytes;
}

Request Make(Kind kind, uint32_t arg1 = 0, uint32_t arg2 = 0, std::vector<uint8_t> data = {}) {
    Request r;
    r.kind = kind;
    r.arg1 = arg1;
    r.arg2 = arg2;
    r.data = std::move(data);
    return r;
}

FT_PROGRAM_DATA SomeRecord() {
    // Clears all the fields first, because the tests compare whole records with memcmp and the
    // ones not set below need a known value.
    FT_PROGRAM_DATA r{};
    r.Signature2 = 0xFFFFFFFF;
    r.Version = 1;
    r.VendorId = 0x0403;
    r.ProductId = 0x6001;
    std::strcpy(r.Description, "Velmo Virtual Controller");
    std::strcpy(r.SerialNumber, "VV000007");
    r.MaxPower = 100;
    r.PullDownEnable = 1;
    return r;
}

TEST(SimProtocol, EveryRequestKindRoundTripsWithItsBytes) {
    Request program = Make(Kind::EeProgram);
    program.record = SomeRecord();
    // The table includes the limits: a read and a write of exactly kMaxData are still valid, and
    // 4000000000 does not fit a signed 32-bit number, so it shows that the argument stays
    // unsigned.
    const Request cases[] = {
        Make(Kind::List),
        Make(Kind::Open, 3),
        Make(Kind::Close),
        Make(Kind::Read, kMaxData),
        Make(Kind::Write, 0, 0, {0x64, 0x80, 0x00, 0x01}),
        Make(Kind::Write, 0, 0, std::vector<uint8_t>(kMaxData, 0xA5)),
        Make(Kind::Purge, FT_PURGE_RX | FT_PURGE_TX),
        Make(Kind::SetTimeouts, 300, 4000000000u),
        Make(Kind::ResetDevice),
        Make(Kind::EeRead),
        program,
    };
    for (const Request &sent : cases) {
        std::vector<uint8_t> bytes;
        EncodeRequest(sent, bytes);
        bytes.push_back(0x42);  // the start of the next message stays
        Request got;
        size_t used = 0;
        ASSERT_EQ(DecodeRequest(bytes, got, used), Decoded::Complete) << "kind " << int(sent.kind);
        // The decoder must count only its own message, so that a caller can drop `used` bytes and
        // go on with the next one.
        EXPECT_EQ(used, bytes.size() - 1) << "kind " << int(sent.kind);
        EXPECT_EQ(got.kind, sent.kind);
        EXPECT_EQ(got.arg1, sent.arg1) << "kind " << int(sent.kind);
        EXPECT_EQ(got.arg2, sent.arg2) << "kind " << int(sent.kind);
        EXPECT_EQ(got.data, sent.data) << "kind " << int(sent.kind);
        // Only EeProgram carries a record; for the other kinds the decoded one must still equal
        // that of a fresh Request.
        EXPECT_EQ(std::memcmp(&got.record, &sent.record, sizeof got.record), 0) << "kind " << int(sent.kind);
    }
}

TEST(SimProtocol, WriteRequestIsItsLengthKindAndBytes) {
    std::vector<uint8_t> bytes;
    EncodeRequest(Make(Kind::Write, 0, 0, {0x65, 0x84, 0x00, 0x12, 0x34}), bytes);
    // The length 6 covers the kind, 5, and the five data bytes, but not the four length bytes
    // themselves.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{6, 0, 0, 0, 5, 0x65, 0x84, 0x00, 0x12, 0x34}));
    bytes.clear();
    EncodeRequest(Make(Kind::SetTimeouts, 300, 0x01020304), bytes);
    // The length 9 is the kind and two arguments of four bytes. They go out lowest byte first: 300
    // is 0x012C and becomes 2C 01 0 0.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 0, 0, 0, 7, 0x2C, 0x01, 0, 0, 4, 3, 2, 1}));
}

TEST(SimProtocol, RepliesRoundTrip) {
    Reply list;
    list.kind = Kind::List;
    // The second controller has an empty description, which must come back as an empty string
    // without shifting the fields after it.
    list.controllers = {{"Velmo Virtual Controller", "VV000001", 0x0101, false}, {"", "VV000002", 0x0102, true}};
    Reply read;
    read.kind = Kind::Read;
    read.data = {1, 2, 3};
    Reply write;
    write.kind = Kind::Write;
    // A failed write still carries its count next to the status.
    write.status = FT_IO_ERROR;
    write.done = 17;
    Reply ee;
    ee.kind = Kind::EeRead;
    ee.record = SomeRecord();
    Reply open;
    open.kind = Kind::Open;
    open.status = FT_DEVICE_NOT_OPENED;
    for (const Reply &sent : {list, read, write, ee, open}) {
        std::vector<uint8_t> bytes;
        EncodeReply(sent, bytes);
        Reply got;
        size_t used = 0;
        ASSERT_EQ(DecodeReply(bytes, got, used), Decoded::Complete) << "kind " << int(sent.kind);
        EXPECT_EQ(used, bytes.size());
        EXPECT_EQ(got.kind, sent.kind);
        EXPECT_EQ(got.status, sent.status) << "kind " << int(sent.kind);
        EXPECT_EQ(got.done, sent.done);
        EXPECT_EQ(got.data, sent.data);
        EXPECT_EQ(std::memcmp(&got.record, &sent.record, sizeof got.record), 0);
        // An ASSERT, because the loop below indexes both lists by the decoded size.
        ASSERT_EQ(got.controllers.size(), sent.controllers.size());
        for (size_t i = 0; i < got.controllers.size(); ++i) {
            EXPECT_EQ(got.controllers[i].description, sent.controllers[i].description);
            EXPECT_EQ(got.controllers[i].serial, sent.controllers[i].serial);
            EXPECT_EQ(got.controllers[i].location, sent.controllers[i].location);
            EXPECT_EQ(got.controllers[i].inUse, sent.controllers[i].inUse);
        }
    }
}

// Version 2: each controller ends with whether a client holds it.
TEST(SimProtocol, ListReplyIsStatusVersionAndControllers) {
    Reply list;
    list.kind = Kind::List;
    list.controllers = {{"D", "S1", 0x0102, true}};
    std::vector<uint8_t> bytes;
    EncodeReply(list, bytes);
    // The length 20 is the kind (1), the status (4), the version (4), the count (1) and one
    // controller of 10 bytes: "D" and "S1" each after a length byte, the location 0x0102 as 2 1 0
    // 0, and the in-use byte.
    EXPECT_EQ(bytes,
              (std::vector<uint8_t>{20, 0, 0, 0, 0x81, 0, 0, 0, 0, 2, 0, 0, 0, 1, 1, 'D', 2, 'S', '1', 2, 1, 0, 0, 1}));
}

TEST(SimProtocol, EveryShorterPrefixIsIncomplete) {
    std::vector<uint8_t> bytes;
    EncodeRequest(Make(Kind::SetTimeouts, 1, 2), bytes);
    // The full message has 13 bytes, so the cuts fall inside the length as well as inside the
    // body.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Request got;
        size_t used = 0;
        EXPECT_EQ(DecodeRequest(std::span(bytes).first(n), got, used), Decoded::Incomplete) << n << " bytes";
    }
}

struct BadCase {
    const char *name;
    std::vector<uint8_t> bytes;
};

TEST(SimProtocol, BadRequestsAreRefused) {
    const uint32_t over = kMaxBody + 1;
    const uint32_t readTooMuch = kMaxData + 1;
    // The length cases hold nothing but the four length bytes: a length of zero or above kMaxBody
    // has to be refused at once, not waited for as Incomplete. In the two EEPROM cases the value
    // 10 serves as the kind in the first byte and as filler after it.
    const BadCase cases[] = {
        {"zero length", {0, 0, 0, 0}},
        {"length over the limit", {uint8_t(over), uint8_t(over >> 8), uint8_t(over >> 16), uint8_t(over >> 24)}},
        {"largest length", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"kind 0", Framed({0})},
        {"kind past the last", Framed({11})},
        {"a reply's kind", Framed({0x81})},
        {"open without its index", Framed({2, 1, 0})},
        {"open with a byte too many", Framed({2, 1, 0, 0, 0, 9})},
        {"list with a field", Framed({1, 0})},
        {"close with a field", Framed({3, 0})},
        {"read past the largest transfer",
         Framed({4, uint8_t(readTooMuch), uint8_t(readTooMuch >> 8), uint8_t(readTooMuch >> 16), 0})},
        {"set time-outs with one field", Framed({7, 1, 0, 0, 0})},
        {"EEPROM record cut short", Framed(std::vector<uint8_t>(1 + kRecordBytes - 1, 10))},
        {"EEPROM record too long", Framed(std::vector<uint8_t>(1 + kRecordBytes + 1, 10))},
    };
    for (const BadCase &c : cases) {
        Request got;
        size_t used = 0;
        std::vector<uint8_t> bytes = c.bytes;
        EXPECT_EQ(DecodeRequest(bytes, got, used), Decoded::Bad) << c.name;
    }
    std::vector<uint8_t> write = Framed(std::vector<uint8_t>(1 + kMaxData + 1, 0));
    // The body starts after the four length bytes, so index 4 is the kind; the data behind it is
    // one byte over kMaxData.
    write[4] = uint8_t(Kind::Write);
    Request got;
    size_t used = 0;
    EXPECT_EQ(DecodeRequest(write, got, used), Decoded::Bad) << "write past the largest transfer";
}

TEST(SimProtocol, BadRepliesAreRefused) {
    auto list = [](uint8_t count, std::vector<uint8_t> entries) {
        // A valid start of a list reply: the kind, status 0, version 2 and the count. Only the
        // count or the entries can then be at fault.
        std::vector<uint8_t> body{0x81, 0, 0, 0, 0, 2, 0, 0, 0, count};
        body.insert(body.end(), entries.begin(), entries.end());
        return Framed(body);
    };
    // The braces make a vector of one element, the length byte 64, and not 64 elements. After the
    // 64 letters come an empty serial, the location 1 and in-use 0, so the name's length is the
    // only thing wrong.
    std::vector<uint8_t> longName{64};
    longName.resize(1 + 64, 'x');
    longName.insert(longName.end(), {0, 1, 0, 0, 0, 0});
    const BadCase cases[] = {
        {"a request's kind", Framed({1, 0, 0, 0, 0})},
        {"no status", Framed({0x83})},
        {"more controllers than a simulator has", list(17, {})},
        {"a controller cut short", list(1, {3, 'a', 'b'})},
        {"a controller without its in-use byte", list(1, {1, 'a', 1, 'b', 1, 0, 0, 0})},
        {"in use neither 0 nor 1", list(1, {1, 'a', 1, 'b', 1, 0, 0, 0, 2})},
        {"a name of 64 bytes", list(1, longName)},
        {"write reply without its count", Framed({0x85, 0, 0, 0, 0})},
        {"status reply with a byte too many", Framed({0x86, 0, 0, 0, 0, 0})},
    };
    for (const BadCase &c : cases) {
        Reply got;
        size_t used = 0;
        EXPECT_EQ(DecodeReply(c.bytes, got, used), Decoded::Bad) << c.name;
    }
}

}  // namespace
}  // namespace velmo::sim
