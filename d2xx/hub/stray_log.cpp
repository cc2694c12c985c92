// The log of calls on handles that belong to no device (null, closed,
// unknown, or of a removed controller).
#include "hub/transfer_log.h"
#include "velmo_virtual.h"

#include <mutex>

namespace velmo::hub {
namespace {

struct StrayLog {
    std::mutex lock;
    TransferLog log;
};

StrayLog &Stray() {
    static StrayLog stray;
    return stray;
}

}  // namespace

void AddStray(const Transfer &transfer) {
    std::lock_guard<std::mutex> lock(Stray().lock);
    Stray().log.Add(transfer);
}

void RecordStray(const Transfer &transfer) {
    AddStray(transfer);
    Trace(transfer);
}

}  // namespace velmo::hub

namespace velmo::vc {

std::vector<Transfer> GetStrayLog() {
    std::lock_guard<std::mutex> lock(hub::Stray().lock);
    return hub::Stray().log.Entries();
}

void ClearStrayLog() {
    std::lock_guard<std::mutex> lock(hub::Stray().lock);
    hub::Stray().log.Clear();
}

}  // namespace velmo::vc
