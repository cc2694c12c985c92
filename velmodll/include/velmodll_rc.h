// velmodll_rc.h - the result codes of velmodll with their names and
// one-line meanings, for host programs that print them (C++ only).
//
// The one table of result codes: the RC_* enum in velmodll.h gives the
// values, this table their names and meanings, row for row in code order.
#ifndef VELMODLL_RC_H
#define VELMODLL_RC_H

#include "velmodll.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace velmo {

struct ResultCodeInfo {
    int32_t code;
    const char *name;
    const char *meaning;
};

inline constexpr ResultCodeInfo kResultCodes[] = {
    {RC_OK, "RC_OK", "success"},
    {RC_WRITE_FAILED, "RC_WRITE_FAILED", "the driver refused the data"},
    {RC_EEPROM_READ_FAILED, "RC_EEPROM_READ_FAILED", "the bridge EEPROM could not be read"},
    {RC_NO_REPLY, "RC_NO_REPLY", "the controller's answer did not arrive or did not check"},
    {RC_TRANSFER_FAILED, "RC_TRANSFER_FAILED", "a transfer moved fewer bytes than asked, or a wait ran out"},
    {RC_NOT_OPENED, "RC_NOT_OPENED", "the device could not be opened or closed"},
    {RC_NOT_FOUND, "RC_NOT_FOUND", "no such device"},
    {RC_BAD_ARGUMENT, "RC_BAD_ARGUMENT",
     "the request was refused: nothing was sent, or an event program was left disabled"},
    {RC_DEVICE_ERROR, "RC_DEVICE_ERROR", "no device (null handle) or a driver error"},
    {RC_NOT_READY, "RC_NOT_READY", "the driver is not ready"},
    {RC_COMMAND_FIFO_FULL, "RC_COMMAND_FIFO_FULL", "the command FIFO is half full: call again"},
    {RC_NOT_ACKNOWLEDGED, "RC_NOT_ACKNOWLEDGED", "the controller did not accept the command, or the flash stayed busy"},
};

namespace detail {
constexpr bool ResultCodesAscend() {
    for (std::size_t i = 1; i < std::size(kResultCodes); ++i)
        if (kResultCodes[i].code <= kResultCodes[i - 1].code) return false;
    return true;
}
}  // namespace detail
static_assert(detail::ResultCodesAscend(), "kResultCodes: one row per code, in code order");
static_assert(std::size(kResultCodes) == 12 && kResultCodes[11].code == RC_NOT_ACKNOWLEDGED,
              "kResultCodes: a row for every RC_* value");

// The row of a code, or nullptr for a value no function returns (11 too).
constexpr const ResultCodeInfo *FindResultCode(int32_t code) {
    for (const ResultCodeInfo &info : kResultCodes)
        if (info.code == code) return &info;
    return nullptr;
}

// The name of a code, or "RC_UNKNOWN".
constexpr const char *ResultCodeName(int32_t code) {
    const ResultCodeInfo *info = FindResultCode(code);
    return info != nullptr ? info->name : "RC_UNKNOWN";
}

}  // namespace velmo

#endif
