// The log of calls on handles that belong to no device (null, closed,
// unknown, or of a removed controller).
#include "hub/transfer_log.h"
#include "virtual/registry.h"

namespace velmo::hub {
namespace {

TransferLog &Stray() {
    static TransferLog log;
    return log;
}

}  // namespace

void RecordStray(vc::Transfer transfer) { Stray().Add(std::move(transfer)); }

}  // namespace velmo::hub

namespace velmo::vc {

std::vector<Transfer> GetStrayLog() {
    std::lock_guard<std::recursive_mutex> lock(HubMutex());
    return hub::Stray().Entries();
}

void ClearStrayLog() {
    std::lock_guard<std::recursive_mutex> lock(HubMutex());
    hub::Stray().Clear();
}

}  // namespace velmo::vc
