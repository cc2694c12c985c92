// velmo_d2xx_record.h - the record of FT_* calls that the d2xx layer keeps.
//
// Every FT_* call on every device, real bridge or virtual controller, is
// described by one Transfer. The virtual controllers keep a log of theirs
// (velmo_virtual.h); a trace sink sees the calls of every backend as they
// are made, which is how a traffic trace works for real bridges too.
// Like the control API, CallName and SetTraceSink are reached through the
// library's control table (velmo_d2xx_control), not as exports.
#ifndef VELMO_D2XX_RECORD_H
#define VELMO_D2XX_RECORD_H

#include "velmo_d2xx.h"
#include "velmo_d2xx_operations.h"

#include <cstdint>
#include <vector>

namespace velmo::d2xx {

#define VELMO_D2XX_CALL(name, function) name,
enum class Call { VELMO_D2XX_OPERATIONS(VELMO_D2XX_CALL) };
#undef VELMO_D2XX_CALL
#define VELMO_D2XX_CALL(name, function) +1
constexpr int kCalls = 0 VELMO_D2XX_OPERATIONS(VELMO_D2XX_CALL);
#undef VELMO_D2XX_CALL
// "FT_Open", "FT_Read", ...
const char *CallName(Call call);

// One FT_* call: calls with a handle of a device, FT_Open/FT_OpenEx of it
// (a failed open with a null handle), and an FT_ListDevices answered by an
// injected fault.
struct Transfer {
    Call call;
    FT_HANDLE handle = nullptr;
    uint32_t arg1 = 0;  // bytes asked (Read/Write), mask (Purge), read time-out
    uint32_t arg2 = 0;  // write time-out (SetTimeouts)
    uint32_t done = 0;  // bytes reported as read or written
    FT_STATUS status = FT_OK;
    std::vector<uint8_t> out;  // bytes the device took (Write: only those accepted)
    std::vector<uint8_t> in;   // bytes handed back (Read)
};

// Called after each FT_* call on a device of any backend, on the thread that
// made it; calls on different devices may reach it from several threads at
// once. A null sink (the default) turns the trace off. The sink must not
// make FT_* calls itself.
using TraceSink = void (*)(const Transfer &transfer, void *context);
void SetTraceSink(TraceSink sink, void *context);

}  // namespace velmo::d2xx

#endif
