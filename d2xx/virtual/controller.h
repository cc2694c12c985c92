// One virtual controller behind its virtual bridge: the bus model, the
// bridge's receive queue, time-outs and EEPROM record, the device clock, the
// transfer log and the armed faults of the bridge.
#pragma once

#include "armed.h"
#include "bus_model.h"
#include "device_clock.h"
#include "hub/backend.h"
#include "hub/transfer_log.h"

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace velmo::vc {

constexpr uint32_t kDefaultReadTimeoutMs = 300;

struct StatusFault {
    Armed armed;
    hub::InjectedFault fault;
};

struct Controller {
    explicit Controller(DeviceId id_, const DeviceInfo &info_);

    // Runs `micros` of device time, tick by tick.
    void Advance(uint64_t micros);
    // At each FT_* call: the real-time clock catches up.
    void CatchUp();
    std::optional<hub::InjectedFault> TakeStatusFault(Call call);

    DeviceId id;
    DeviceInfo info;
    FT_PROGRAM_DATA eeprom{};  // strings mirror `info`
    BusModel bus;
    DeviceClock clock;
    std::deque<uint8_t> received;  // reply bytes waiting for FT_Read
    uint32_t readTimeoutMs = kDefaultReadTimeoutMs;
    bool open = false;
    bool unplugged = false;
    hub::TransferLog log;

    std::array<StatusFault, size_t(Call::EeProgram) + 1> statusFaults{};
    Armed shortWrite;
    uint32_t shortWriteBytes = 0;
    Armed shortRead;
    uint32_t shortReadBytes = 0;
};

// nullptr for an id that is not (or no longer) a controller. Model lock held.
Controller *FindController(DeviceId id);
// Every controller, in list order. Model lock held.
const std::vector<std::unique_ptr<Controller>> &AllControllers();

}  // namespace velmo::vc
