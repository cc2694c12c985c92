// The log of calls on handles that belong to no device (null, closed,
// unknown, or of a removed controller).
#include "transfer_log.h"
#include "velmo_virtual.h"

#include <mutex>

namespace velmo::vc {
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

std::vector<Transfer> GetStrayLog() {
    std::lock_guard<std::mutex> lock(Stray().lock);
    return Stray().log.Entries();
}

void ClearStrayLog() {
    std::lock_guard<std::mutex> lock(Stray().lock);
    Stray().log.Clear();
}

}  // namespace velmo::vc
