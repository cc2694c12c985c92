// Where the records of FT_* calls go: a device's or backend's own log and
// the trace sink. A record is built only when one of them wants it, so
// that a call nobody watches copies no bytes and allocates nothing.
#pragma once

#include "hub/backend.h"
#include "hub/device_list.h"

namespace velmo::hub {

inline Transfer MakeTransfer(Call call, FT_HANDLE handle = nullptr) {
    Transfer t;
    t.call = call;
    t.handle = handle;
    return t;
}

// Whether a trace sink is set.
bool Tracing();
// Hands the record of a call to the trace sink, when one is set.
void Trace(const Transfer &transfer);

// Whether a call on the device needs its record built.
inline bool Wanted(const OpenDevice &device) { return device.KeepsRecords() || Tracing(); }
// The record of a call on an open device: its own log, then the trace.
inline void Record(OpenDevice &device, const Transfer &transfer) {
    if (device.KeepsRecords()) device.Record(transfer);
    Trace(transfer);
}
// The record of a call without a handle (a failed open, a faulted listing).
inline void Record(Backend &backend, const ListedDevice &device, const Transfer &transfer) {
    backend.Record(device, transfer);
    Trace(transfer);
}
// A call on a handle that belongs to no device: every backend's
// RecordStray, then the trace.
inline void RecordStray(const Transfer &transfer) {
    GiveStray(transfer);
    Trace(transfer);
}

}  // namespace velmo::hub
