// The control API's fault injection.
#include "controller.h"

namespace velmo::vc {

namespace {

// The controller stays locked until op returns, because HeldController lives through the whole if
// statement. An unknown or removed id skips op, so an injection for it has no effect.
template <class Op>
void OnBus(DeviceId id, Op op) {
    if (HeldController c{id}) op(*c);
}

// Every number other than 0 becomes 1, so 7 and -1 both pick channel 1 and the index into the
// per-channel faults is only ever 0 or 1.
int Channel(int channel) { return channel == 0 ? 0 : 1; }

}  // namespace

void InjectStatus(DeviceId id, Call call, FT_STATUS status, int count, bool fullCount) {
    OnBus(id, [&](Controller &c) {
        StatusFault &f = c.statusFaults[size_t(call)];
        f.fault = {status, fullCount};
        f.armed.Arm(count);
    });
}

void InjectShortWrite(DeviceId id, uint32_t bytes, int count) {
    OnBus(id, [&](Controller &c) {
        c.shortWriteBytes = bytes;
        c.shortWrite.Arm(count);
    });
}

void InjectShortRead(DeviceId id, uint32_t bytes, int count) {
    OnBus(id, [&](Controller &c) {
        c.shortReadBytes = bytes;
        c.shortRead.Arm(count);
    });
}

void StickWsFlag(DeviceId id, int channel, int count) {
    OnBus(id, [&](Controller &c) { c.bus.Faults().stuckWs[Channel(channel)].Arm(count); });
}

void StickCdHalfFull(DeviceId id, int channel, int count) {
    OnBus(id, [&](Controller &c) { c.bus.Faults().stuckCdHalfFull[Channel(channel)].Arm(count); });
}

void DropReplies(DeviceId id, int count) {
    OnBus(id, [&](Controller &c) { c.bus.Faults().dropReplies.Arm(count); });
}

void CorruptReplyChecksum(DeviceId id, int count) {
    OnBus(id, [&](Controller &c) { c.bus.Faults().corruptChecksum.Arm(count); });
}

void PutStaleWords(DeviceId id, int channel, const std::vector<uint16_t> &words) {
    OnBus(id, [&](Controller &c) { c.bus.PutRbWords(Channel(channel), words); });
}

void RbEmptyNeverSet(DeviceId id, int channel, int count) {
    OnBus(id, [&](Controller &c) { c.bus.Faults().rbEmptyNeverSet[Channel(channel)].Arm(count); });
}

void FlashBusy(DeviceId id, int polls) {
    OnBus(id, [&](Controller &c) { c.bus.Flash().ArmBusy(polls); });
}

// Disarms the faults only. Words already put into a reply FIFO by PutStaleWords are not taken back
// here.
void ClearFaults(DeviceId id) {
    OnBus(id, [&](Controller &c) {
        for (StatusFault &f : c.statusFaults) f = StatusFault{};
        // The byte counts beside these two keep their old values; the next injection sets them
        // again before it arms.
        c.shortWrite.Arm(0);
        c.shortRead.Arm(0);
        // One assignment resets the stuck flags of both channels, the dropped replies, the
        // corrupted checksums and the RB-empty fault together.
        c.bus.Faults() = BusFaults{};
        c.bus.Flash().ArmBusy(0);
    });
}

}  // namespace velmo::vc
