// One virtual controller behind its virtual bridge: the bus model, the
// bridge's receive queue, time-outs and EEPROM record, the device clock, the
// transfer log and the armed faults of the bridge.
#pragma once

#include "armed.h"
#include "bus_model.h"
#include "device_clock.h"
#include "hub/backend.h"
#include "transfer_log.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace velmo::vc {

constexpr uint32_t kDefaultReadTimeoutMs = 300;

struct StatusFault {
    Armed armed;
    hub::InjectedFault fault;
};

struct Controller {
    explicit Controller(DeviceId id_, const DeviceInfo &info_);

    // Runs `micros` of device time (BusModel::Run).
    void Advance(uint64_t micros);
    // At each FT_* call: the real-time clock catches up.
    void CatchUp();
    std::optional<hub::InjectedFault> TakeStatusFault(Call call);

    // Held across each FT_* call and control API call on this controller.
    std::recursive_mutex lock;
    // Set under `lock` when it leaves the list; read without it by the hub,
    // which then records the calls of a handle still open on it as stray.
    std::atomic<bool> removed{false};

    DeviceId id;
    DeviceInfo info;
    FT_PROGRAM_DATA eeprom{};  // strings mirror `info`
    BusModel bus;
    DeviceClock clock;
    ByteQueue received;  // reply bytes waiting for FT_Read
    uint32_t readTimeoutMs = kDefaultReadTimeoutMs;
    bool open = false;
    bool unplugged = false;
    TransferLog log;

    std::array<StatusFault, d2xx::kCalls> statusFaults{};
    Armed shortWrite;
    uint32_t shortWriteBytes = 0;
    Armed shortRead;
    uint32_t shortReadBytes = 0;
};

// A controller found by id and locked for as long as this lives; empty for
// an id that is not (or no longer) a controller. Each controller has its own
// lock, so controllers run in parallel; the list's lock is held only to find
// one. The hub's locks come first: code holding a controller never calls
// into the hub (see ResetAll).
class HeldController {
public:
    explicit HeldController(DeviceId id);
    explicit HeldController(std::shared_ptr<Controller> controller);
    // For a holder that keeps the controller alive itself (an open port):
    // no count of its owners changes, so calls on one controller from
    // several threads share no more than its lock.
    explicit HeldController(Controller &controller);
    explicit operator bool() const { return m_controller != nullptr; }
    Controller *operator->() const { return m_controller; }
    Controller &operator*() const { return *m_controller; }
    // The owner of a controller found by id or given shared.
    const std::shared_ptr<Controller> &Shared() const { return m_owner; }

private:
    void Lock();

    std::shared_ptr<Controller> m_owner;  // empty for a borrowed controller
    Controller *m_controller = nullptr;
    std::unique_lock<std::recursive_mutex> m_lock;
};

// Every controller, in list order, as the list is now (none of them locked).
std::vector<std::shared_ptr<Controller>> ControllersNow();

}  // namespace velmo::vc
