// The notes of the devices, one handle's per lock slot, and how the notes
// of a handle that must give up its slot are settled.
#include "link/device_notes.h"

#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "link/driver.h"
#include "velmodll.h"

namespace velmo {

namespace {

// One line of cache each, as the locks: threads on different devices share none.
struct alignas(64) Slot {
    FT_HANDLE owner = nullptr;
    DeviceNotes notes;
};

Slot g_slots[kLockSlots];  // each guarded by the lock of the same index

// Carries out what the notes still ask for on `handle`, as far as its device
// lets it. The flash wait's first send completes a cut frame and its reads
// drop a stale reply, so each step leaves less for the next.
void Settle(FT_HANDLE handle) {
    if (FindNotes(handle)->flashBusy) VELMO_EEPWaitForWrite(handle);
    CompleteCutFrame(handle);
    if (FindNotes(handle)->staleReply) driver::Purge(handle, FT_PURGE_RX);
}

}  // namespace

DeviceNotes *FindNotes(FT_HANDLE handle) {
    Slot &slot = g_slots[LockSlot(handle)];
    return slot.owner == handle ? &slot.notes : nullptr;
}

DeviceNotes &TakeNotes(FT_HANDLE handle) {
    Slot &slot = g_slots[LockSlot(handle)];
    if (slot.owner != handle) {
        if (slot.owner != nullptr) Settle(slot.owner);
        slot = Slot{handle, {}};
    }
    return slot.notes;
}

void ForgetNotes(FT_HANDLE handle) {
    Slot &slot = g_slots[LockSlot(handle)];
    if (slot.owner == handle) slot = Slot{};
}

void MarkReplyStale(FT_HANDLE handle) { TakeNotes(handle).staleReply = true; }

void DropStaleReply(FT_HANDLE handle) {
    const DeviceNotes *notes = FindNotes(handle);
    if (notes != nullptr && notes->staleReply) driver::Purge(handle, FT_PURGE_RX);
}

void ForgetStaleReply(FT_HANDLE handle) {
    if (DeviceNotes *notes = FindNotes(handle)) notes->staleReply = false;
}

}  // namespace velmo
