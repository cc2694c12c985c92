// The control table: how programs of this tree reach the C++ control API of
// the virtual controllers (velmo_virtual.h, velmo_virtual_axes.h) and the
// trace sink (velmo_d2xx_record.h) and the device facts (velmo_d2xx_listing.h)
// of the d2xx library in their process.
//
// The library exports only C names: the FT_* functions and
// velmo_d2xx_control_table, which hands out one table of function pointers
// to those C++ functions. velmo_d2xx_control, a static library linked into
// the tests and the console, defines each function of the headers as a call
// through that table. The table's layout is private to one build: a program
// built from another version is refused instead of calling at random.
#ifndef VELMO_D2XX_CONTROL_TABLE_H
#define VELMO_D2XX_CONTROL_TABLE_H

#include "velmo_d2xx_listing.h"
#include "velmo_virtual.h"
#include "velmo_virtual_axes.h"

#include <cstdint>

// X(namespace, result, name, parameters, arguments), one row per function.
// ORDER CONTROL_TABLE: the table's members follow this list.
#define VELMO_CONTROL_FUNCTIONS(X)                                                                                   \
    X(d2xx, const char *, CallName, (Call call), (call))                                                             \
    X(d2xx, void, SetTraceSink, (TraceSink sink, void *context), (sink, context))                                    \
    X(d2xx, Listing, ListDevicesNow, (), ())                                                                         \
    X(vc, DeviceId, AddController, (const DeviceInfo &info), (info))                                                 \
    X(vc, void, RemoveController, (DeviceId id), (id))                                                               \
    X(vc, void, ResetAll, (ClockMode clock), (clock))                                                                \
    X(vc, std::vector<DeviceId>, Controllers, (), ())                                                                \
    X(vc, DeviceId, DefaultController, (), ())                                                                       \
    X(vc, void, Unplug, (DeviceId id), (id))                                                                         \
    X(vc, void, Replug, (DeviceId id), (id))                                                                         \
    X(vc, void, ResetController, (DeviceId id), (id))                                                                \
    X(vc, uint16_t, GetParam, (DeviceId id, int axis, int address), (id, axis, address))                             \
    X(vc, void, SetParam, (DeviceId id, int axis, int address, uint16_t value), (id, axis, address, value))          \
    X(vc, uint32_t, GetParam32, (DeviceId id, int axis, int address), (id, axis, address))                           \
    X(vc, void, SetParam32, (DeviceId id, int axis, int address, uint32_t value), (id, axis, address, value))        \
    X(vc, uint16_t, GetRom, (DeviceId id, int address), (id, address))                                               \
    X(vc, void, SetRom, (DeviceId id, int address, uint16_t value), (id, address, value))                            \
    X(vc, uint8_t, GetFlash, (DeviceId id, uint32_t address), (id, address))                                         \
    X(vc, void, SetFlash, (DeviceId id, uint32_t address, uint8_t value), (id, address, value))                      \
    X(vc, int, CdFifoWords, (DeviceId id, int channel), (id, channel))                                               \
    X(vc, int, RbFifoWords, (DeviceId id, int channel), (id, channel))                                               \
    X(vc, ProtocolErrors, GetProtocolErrors, (DeviceId id), (id))                                                    \
    X(vc, void, SetClockMode, (DeviceId id, ClockMode mode), (id, mode))                                             \
    X(vc, void, AdvanceClock, (DeviceId id, uint64_t micros), (id, micros))                                          \
    X(vc, void, SetAdvancePerExchange, (DeviceId id, uint64_t micros), (id, micros))                                 \
    X(vc, void, SetExchangeDelay, (DeviceId id, uint64_t micros), (id, micros))                                      \
    X(vc, uint64_t, DeviceTimeMicros, (DeviceId id), (id))                                                           \
    X(vc, std::vector<Transfer>, GetLog, (DeviceId id), (id))                                                        \
    X(vc, void, ClearLog, (DeviceId id), (id))                                                                       \
    X(vc, void, SetLogCapacity, (DeviceId id, size_t entries), (id, entries))                                        \
    X(vc, std::vector<Transfer>, GetStrayLog, (), ())                                                                \
    X(vc, void, ClearStrayLog, (), ())                                                                               \
    X(vc, std::vector<BusCommand>, DecodeBusCommands, (const std::vector<uint8_t> &bytes), (bytes))                  \
    X(vc, std::vector<Frame>, DecodeFrames, (const std::vector<Transfer> &log), (log))                               \
    X(vc, std::vector<Transfer>, Writes, (const std::vector<Transfer> &log), (log))                                  \
    X(vc, void, InjectStatus, (DeviceId id, Call call, FT_STATUS status, int count, bool fullCount),                 \
      (id, call, status, count, fullCount))                                                                          \
    X(vc, void, InjectShortWrite, (DeviceId id, uint32_t bytes, int count), (id, bytes, count))                      \
    X(vc, void, InjectShortRead, (DeviceId id, uint32_t bytes, int count), (id, bytes, count))                       \
    X(vc, void, StickWsFlag, (DeviceId id, int channel, int count), (id, channel, count))                            \
    X(vc, void, StickCdHalfFull, (DeviceId id, int channel, int count), (id, channel, count))                        \
    X(vc, void, DropReplies, (DeviceId id, int count), (id, count))                                                  \
    X(vc, void, CorruptReplyChecksum, (DeviceId id, int count), (id, count))                                         \
    X(vc, void, PutStaleWords, (DeviceId id, int channel, const std::vector<uint16_t> &words), (id, channel, words)) \
    X(vc, void, RbEmptyNeverSet, (DeviceId id, int channel, int count), (id, channel, count))                        \
    X(vc, void, FlashBusy, (DeviceId id, int polls), (id, polls))                                                    \
    X(vc, void, ClearFaults, (DeviceId id), (id))                                                                    \
    X(vc, AxisSettings, GetAxisSettings, (DeviceId id, int axis), (id, axis))                                        \
    X(vc, bool, SetAxisSettings, (DeviceId id, int axis, const AxisSettings &settings), (id, axis, settings))

namespace velmo::control {

using namespace velmo::vc;
using d2xx::Listing;
using d2xx::TraceSink;

struct Table {
    // What the caller was built against: the layout's size and the tree's
    // version (both must match).
    uint32_t size;
    const char *version;
#define VELMO_CONTROL_MEMBER(ns, result, name, parameters, arguments) result(*name) parameters;
    VELMO_CONTROL_FUNCTIONS(VELMO_CONTROL_MEMBER)
#undef VELMO_CONTROL_MEMBER
};

}  // namespace velmo::control

#if defined(_WIN32) && defined(VELMO_D2XX_BUILD)
#define VELMO_CONTROL_API
#elif defined(_WIN32)
#define VELMO_CONTROL_API __declspec(dllimport)
#else
#define VELMO_CONTROL_API __attribute__((visibility("default")))
#endif

// The library's table, or null when `size` and `version` are not the ones
// it was built with.
extern "C" VELMO_CONTROL_API const velmo::control::Table *velmo_d2xx_control_table(uint32_t size, const char *version);

#endif
