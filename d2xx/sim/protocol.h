// The simulator's message protocol, shared by the d2xx client backend and
// the `velmo sim` server. d2xx/sim/README.md describes it.
//
// Every message is a 4-byte little-endian body length, then the body: one
// kind byte and the kind's fields, integers little-endian. A reply has the
// kind of its request with bit 7 set and starts with the FT_STATUS of the
// call. Decoding never trusts a length: a body longer than kMaxBody, a kind
// that does not exist or fields that do not fill the body exactly make the
// message bad.
#pragma once

#include "velmo_d2xx.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmo::sim {

// 2: each listed controller says whether a client holds it.
constexpr uint32_t kProtocolVersion = 2;
// Most bytes one Read or Write carries; a longer transfer goes in pieces.
constexpr uint32_t kMaxData = 65536;
// Most controllers one simulator serves.
constexpr uint32_t kMaxControllers = 16;
constexpr size_t kLengthBytes = 4;
// The largest body any message may have: a Read reply or a Write request
// with kMaxData bytes after its kind and status.
constexpr uint32_t kMaxBody = 1 + 4 + kMaxData;
constexpr uint8_t kReplyBit = 0x80;

enum class Kind : uint8_t {
    List = 1,         // -> version, controllers
    Open = 2,         // index -> status
    Close = 3,        // -> status
    Read = 4,         // bytes -> status, data
    Write = 5,        // data -> status, done
    Purge = 6,        // mask -> status
    SetTimeouts = 7,  // read ms, write ms -> status
    ResetDevice = 8,  // -> status
    EeRead = 9,       // -> status, record
    EeProgram = 10,   // record -> status
};

struct Request {
    Kind kind = Kind::List;
    uint32_t arg1 = 0;          // Open: index; Read: bytes; Purge: mask; SetTimeouts: read ms
    uint32_t arg2 = 0;          // SetTimeouts: write ms
    std::vector<uint8_t> data;  // Write
    FT_PROGRAM_DATA record{};   // EeProgram
};

struct ListedController {
    std::string description;  // at most FT_STRING_MAX - 1 bytes
    std::string serial;
    uint32_t location = 0;
    bool inUse = false;  // another connection holds it open
};

// The status of the one reply a simulator that serves as many clients as it
// can sends to a new connection before it closes it: a List reply with no
// controllers, whatever the connection asked.
constexpr FT_STATUS kFullStatus = FT_INSUFFICIENT_RESOURCES;

struct Reply {
    Kind kind = Kind::List;
    FT_STATUS status = FT_OK;
    uint32_t done = 0;                          // Write
    std::vector<uint8_t> data;                  // Read
    FT_PROGRAM_DATA record{};                   // EeRead
    uint32_t version = kProtocolVersion;        // List
    std::vector<ListedController> controllers;  // List
};

enum class Decoded {
    Complete,    // one whole message taken; `used` bytes of the input
    Incomplete,  // the input holds only the start of a message so far
    Bad,         // the input starts with a message that can never be valid
};

// Looks at the front of a byte stream.
Decoded DecodeRequest(std::span<const uint8_t> bytes, Request &request, size_t &used);
Decoded DecodeReply(std::span<const uint8_t> bytes, Reply &reply, size_t &used);

// The bridge's EEPROM record as messages carry it (152 bytes), also the
// form the simulator's state file keeps it in.
constexpr size_t kRecordBytes = 152;
void AppendRecord(const FT_PROGRAM_DATA &record, std::vector<uint8_t> &out);
// False when `bytes` is not exactly kRecordBytes long.
bool ParseRecord(std::span<const uint8_t> bytes, FT_PROGRAM_DATA &record);

// Appends one message. The caller keeps to the limits above (data at most
// kMaxData bytes, at most kMaxControllers controllers).
void EncodeRequest(const Request &request, std::vector<uint8_t> &out);
void EncodeReply(const Reply &reply, std::vector<uint8_t> &out);

}  // namespace velmo::sim
