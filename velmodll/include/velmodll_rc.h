/*
 * velmodll_rc.h - the names and one-line meanings of velmodll's result
 * codes, for host programs that print them. C99 and C++ alike.
 *
 * VELMO_RESULT_CODES is the one table: one row per RC_* value of
 * velmodll.h, in code order. Everything below is made from it, and a host
 * that wants every code (a table of its own, a binding) expands it too:
 *
 *     #define SHOW(code, meaning) printf("%d %s: %s\n", code, #code, meaning);
 *     VELMO_RESULT_CODES(SHOW)
 */
#ifndef VELMODLL_RC_H
#define VELMODLL_RC_H

#include <stdint.h>

#include "velmodll.h"

/* The table: X(code, meaning) per result code, in code order. */
/* clang-format off */
#define VELMO_RESULT_CODES(X)                                                                          \
    X(RC_OK,                 "success")                                                                \
    X(RC_WRITE_FAILED,       "the driver refused the data")                                            \
    X(RC_EEPROM_READ_FAILED, "the bridge EEPROM could not be read")                                    \
    X(RC_NO_REPLY,           "the controller's answer did not arrive or did not check")                \
    X(RC_TRANSFER_FAILED,    "a transfer moved fewer bytes than asked, or a wait ran out")             \
    X(RC_NOT_OPENED,         "the device could not be opened or closed")                               \
    X(RC_NOT_FOUND,          "no such device")                                                         \
    X(RC_BAD_ARGUMENT,       "the request was refused: nothing was sent, or an event program was left disabled") \
    X(RC_DEVICE_ERROR,       "no device (null handle) or a driver error")                              \
    X(RC_NOT_READY,          "the driver is not ready")                                                \
    X(RC_COMMAND_FIFO_FULL,  "the command FIFO is half full: call again")                              \
    X(RC_NOT_ACKNOWLEDGED,   "the controller did not accept the command, or the flash stayed busy")
/* clang-format on */

/* The name of a code ("RC_BAD_ARGUMENT"), or "RC_UNKNOWN" for a value no
 * function returns (11 too). */
static inline const char *velmo_result_name(int32_t code) {
    switch (code) {
#define VELMO_RC_NAME_CASE(rc, meaning) \
    case rc: return #rc;
        VELMO_RESULT_CODES(VELMO_RC_NAME_CASE)
#undef VELMO_RC_NAME_CASE
    default: return "RC_UNKNOWN";
    }
}

/* The one-line meaning of a code, or "a code the library does not define". */
static inline const char *velmo_result_meaning(int32_t code) {
    switch (code) {
#define VELMO_RC_MEANING_CASE(rc, meaning) \
    case rc: return meaning;
        VELMO_RESULT_CODES(VELMO_RC_MEANING_CASE)
#undef VELMO_RC_MEANING_CASE
    default: return "a code the library does not define";
    }
}

#if defined(__cplusplus) && __cplusplus >= 201703L
/* C++17: the same table as an array, for programs that walk it. */
namespace velmo {

struct ResultCodeInfo {
    int32_t code;
    const char *name;
    const char *meaning;
};

#define VELMO_RC_INFO_ROW(rc, meaning) {rc, #rc, meaning},
inline constexpr ResultCodeInfo kResultCodes[] = {VELMO_RESULT_CODES(VELMO_RC_INFO_ROW)};
#undef VELMO_RC_INFO_ROW

/* The row of a code, or nullptr for a value no function returns. */
constexpr const ResultCodeInfo *FindResultCode(int32_t code) {
    for (const ResultCodeInfo &info : kResultCodes)
        if (info.code == code) return &info;
    return nullptr;
}

/* The name of a code, or "RC_UNKNOWN". */
constexpr const char *ResultCodeName(int32_t code) {
    const ResultCodeInfo *info = FindResultCode(code);
    return info != nullptr ? info->name : "RC_UNKNOWN";
}

}  // namespace velmo
#endif

#endif
