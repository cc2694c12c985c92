// What the library still has to settle on a device before its next
// transfers there: a reply that may be queued, a frame the controller holds
// in part, a flash program that may still be running. A device's notes are
// guarded by its lock and kept in its lock's slot, which holds the notes of
// one handle at a time. Every function here is called with the handle's
// device lock held.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

struct DeviceNotes {
    // The receive side may hold reply bytes that no read took whole: a reply
    // read failed or came short, or a read command went out although its
    // send was reported failed.
    bool staleReply = false;
    // A page program or chip erase went out whole, and no status poll has
    // seen the chip idle since.
    bool flashBusy = false;
    // A frame went out in part: the frame assembly of channel address
    // cutChannel takes cutWordsLeft more words before it is at a frame
    // boundary again; cutSum is the sum of the words it holds.
    uint16_t cutChannel = 0;
    uint16_t cutWordsLeft = 0;
    uint16_t cutSum = 0;
};

// The notes of `handle`, or null when it has none.
DeviceNotes *FindNotes(FT_HANDLE handle);
// The notes of `handle`, to add to. Notes that another handle of the slot
// still has are settled on its device first: that device is idle, since
// its operations need this lock too.
DeviceNotes &TakeNotes(FT_HANDLE handle);
// The handle was closed.
void ForgetNotes(FT_HANDLE handle);

void MarkReplyStale(FT_HANDLE handle);
// Purges the receive side before a read command is sent, when it is marked.
void DropStaleReply(FT_HANDLE handle);
// The receive side was purged.
void ForgetStaleReply(FT_HANDLE handle);

}  // namespace velmo
