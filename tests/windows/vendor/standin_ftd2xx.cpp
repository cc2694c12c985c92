// A stand-in for the bridge vendor's ftd2xx.dll (tests only): bridges that
// exist in its State, a text line for every call, and the vendor's EEPROM
// record as the published description has it (version 0: two signatures,
// the version, the ids, four caller-supplied strings, four WORDs).
#include "standin_ftd2xx.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// Plays the vendor's driver out of one global State that tests reach through Standin_State() and
// edit directly. An exported call typically logs a line, looks up its bridge where it needs one,
// then returns the status armed in failNext. Handles are plain numbers derived from a bridge's
// index, so nothing is allocated and nothing has to be released. A test sets bridges, reply bytes
// or a failure before the call it wants to affect, and reads the logged lines afterwards.
standin::State g_state;

// Declared apart from FT_PROGRAM_DATA because the layouts differ: here the four strings are
// pointers to buffers the caller supplies, while the hosts' structure holds them as arrays. The
// EEPROM functions cast their argument to this type, so field order and widths must stay as they
// are.
struct VendorRecord {
    DWORD Signature1, Signature2, Version;
    WORD VendorId, ProductId;
    char *Manufacturer, *ManufacturerId, *Description, *SerialNumber;
    WORD MaxPower, PnP, SelfPowered, RemoteWakeup;
};

// Once kMaxCalls lines are stored, further calls are dropped silently and the count stays at 64. A
// line longer than kCallLength - 1 characters is cut, still terminated.
void Log(const char *format, ...) {
    if (g_state.calls >= standin::kMaxCalls) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_state.call[g_state.calls++], standin::kCallLength, format, args);
    va_end(args);
}

// Handles are 1 + the bridge's index.
standin::Bridge *Find(FT_HANDLE handle) {
    const auto index = reinterpret_cast<uintptr_t>(handle);
    // With two bridges, handles 1 and 2 are valid; 0 and 3 give null.
    return index >= 1 && index <= uintptr_t(g_state.bridges) ? &g_state.bridge[index - 1] : nullptr;
}

unsigned long Id(FT_HANDLE handle) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(handle)); }

// Hands out the armed status once and disarms it, so one failNext affects one call and the next
// succeeds again. Callers that return early leave it armed.
FT_STATUS Fail() {
    const FT_STATUS status = g_state.failNext;
    g_state.failNext = FT_OK;
    return status;
}

FT_STATUS Opened(int index, FT_HANDLE *handle) {
    *handle = reinterpret_cast<FT_HANDLE>(uintptr_t(index) + 1);
    return FT_OK;
}

}  // namespace

extern "C" {

standin::State *FT_CALL Standin_State() { return &g_state; }
// Tests cast the result of GetProcAddress to StateEntry, which the compiler cannot check there;
// this ties the signature and calling convention together here.
static_assert(std::is_same_v<decltype(&Standin_State), standin::StateEntry>);

FT_STATUS FT_CALL FT_Open(int number, FT_HANDLE *handle) {
    Log("FT_Open %d", number);
    if (number < 0 || number >= g_state.bridges) return FT_DEVICE_NOT_FOUND;
    return Opened(number, handle);
}

FT_STATUS FT_CALL FT_OpenEx(PVOID arg1, DWORD flags, FT_HANDLE *handle) {
    for (int i = 0; i < g_state.bridges; ++i) {
        const standin::Bridge &b = g_state.bridge[i];
        // A location travels as a number inside the pointer argument and must not be dereferenced;
        // the other flags treat it as text. When several bridges match, the lowest index wins.
        const bool match = flags == FT_OPEN_BY_LOCATION
                               ? reinterpret_cast<uintptr_t>(arg1) == b.location
                               : std::strcmp(static_cast<const char *>(arg1),
                                             flags == FT_OPEN_BY_SERIAL_NUMBER ? b.serial : b.description) == 0;
        // The armed failure is used up only when a bridge matches; an unsuccessful search leaves
        // it for a later call.
        if (match && g_state.failNext != FT_OK) {
            Log("FT_OpenEx %lu refused", static_cast<unsigned long>(flags));
            return Fail();
        }
        if (match) {
            Log("FT_OpenEx %lu %s", static_cast<unsigned long>(flags),
                flags == FT_OPEN_BY_LOCATION ? "-" : static_cast<const char *>(arg1));
            return Opened(i, handle);
        }
    }
    Log("FT_OpenEx %lu not found", static_cast<unsigned long>(flags));
    return FT_DEVICE_NOT_FOUND;
}

// Leaves no line in the log and ignores failNext, so tests can list devices, or fetch the State by
// way of a listing, without disturbing what they are checking.
FT_STATUS FT_CALL FT_ListDevices(PVOID arg1, PVOID arg2, DWORD flags) {
    if (flags == FT_LIST_NUMBER_ONLY) {
        *static_cast<DWORD *>(arg1) = static_cast<DWORD>(g_state.bridges);
        return FT_OK;
    }
    // In this form arg1 is the index itself, not a pointer to one.
    const auto index = reinterpret_cast<uintptr_t>(arg1);
    if ((flags & FT_LIST_BY_INDEX) == 0 || index >= uintptr_t(g_state.bridges)) return FT_INVALID_ARGS;
    const standin::Bridge &b = g_state.bridge[index];
    switch (flags & ~FT_LIST_BY_INDEX) {
    case FT_OPEN_BY_DESCRIPTION: std::strcpy(static_cast<char *>(arg2), b.description); return FT_OK;
    case FT_OPEN_BY_SERIAL_NUMBER: std::strcpy(static_cast<char *>(arg2), b.serial); return FT_OK;
    case FT_OPEN_BY_LOCATION: *static_cast<DWORD *>(arg2) = b.location; return FT_OK;
    default: return FT_INVALID_ARGS;
    }
}

FT_STATUS FT_CALL FT_Close(FT_HANDLE handle) {
    Log("FT_Close #%lu", Id(handle));
    // An unknown handle is answered before Fail(), so it does not use up the armed status.
    return Find(handle) ? Fail() : FT_STATUS{FT_INVALID_HANDLE};
}

FT_STATUS FT_CALL FT_Read(FT_HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD done) {
    Log("FT_Read #%lu %lu", Id(handle), static_cast<unsigned long>(bytes));
    // Gives the smaller of the request and the prepared reply: asking for 4 bytes with replyBytes
    // at 2 yields 2 and still FT_OK. The reply is not consumed, so the next read starts again at
    // its first byte.
    const DWORD given = bytes < g_state.replyBytes ? bytes : g_state.replyBytes;
    std::memcpy(buffer, g_state.reply, given);
    *done = given;
    return Fail();
}

FT_STATUS FT_CALL FT_Write(FT_HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD done) {
    char text[standin::kCallLength] = {};
    int at = std::snprintf(text, sizeof text, "FT_Write #%lu", Id(handle));
    // Each byte takes three characters, and stopping 4 short of the end leaves room for them and
    // the terminator. A long write is therefore logged only in part, though it is reported as
    // written in full.
    for (DWORD i = 0; i < bytes && at < int(sizeof text) - 4; ++i)
        at += std::snprintf(text + at, sizeof text - at, " %02x", static_cast<const uint8_t *>(buffer)[i]);
    Log("%s", text);
    *done = bytes;
    return Fail();
}

FT_STATUS FT_CALL FT_Purge(FT_HANDLE handle, ULONG mask) {
    Log("FT_Purge #%lu %lu", Id(handle), mask);
    return Fail();
}

FT_STATUS FT_CALL FT_SetTimeouts(FT_HANDLE handle, ULONG readMs, ULONG writeMs) {
    Log("FT_SetTimeouts #%lu %lu %lu", Id(handle), readMs, writeMs);
    return Fail();
}

FT_STATUS FT_CALL FT_ResetDevice(FT_HANDLE handle) {
    Log("FT_ResetDevice #%lu", Id(handle));
    return Fail();
}

FT_STATUS FT_CALL FT_EE_Read(FT_HANDLE handle, PFT_PROGRAM_DATA data) {
    auto *record = reinterpret_cast<VendorRecord *>(data);
    Log("FT_EE_Read #%lu %lx %lx %lu", Id(handle), static_cast<unsigned long>(record->Signature1),
        static_cast<unsigned long>(record->Signature2), static_cast<unsigned long>(record->Version));
    standin::Bridge *b = Find(handle);
    if (!b) return FT_INVALID_HANDLE;
    // A blank EEPROM answers before anything is copied, so the caller's record stays untouched and
    // an armed failure stays armed.
    if (b->blank) return FT_EEPROM_NOT_PROGRAMMED;
    record->VendorId = b->vendorId;
    record->ProductId = b->productId;
    // The caller's buffers must hold the longest stored string with its terminator, up to 48 bytes
    // for the manufacturer.
    std::strcpy(record->Manufacturer, b->manufacturer);
    std::strcpy(record->ManufacturerId, b->manufacturerId);
    std::strcpy(record->Description, b->eeDescription);
    std::strcpy(record->SerialNumber, b->eeSerial);
    record->MaxPower = b->maxPower;
    record->PnP = b->pnp;
    record->SelfPowered = b->selfPowered;
    record->RemoteWakeup = b->remoteWakeup;
    return Fail();
}

FT_STATUS FT_CALL FT_EE_Program(FT_HANDLE handle, PFT_PROGRAM_DATA data) {
    const auto *record = reinterpret_cast<const VendorRecord *>(data);
    Log("FT_EE_Program #%lu %lx %lx %lu", Id(handle), static_cast<unsigned long>(record->Signature1),
        static_cast<unsigned long>(record->Signature2), static_cast<unsigned long>(record->Version));
    standin::Bridge *b = Find(handle);
    if (!b) return FT_INVALID_HANDLE;
    // Taken before the first field is stored, so a refused programming leaves the EEPROM as it
    // was.
    const FT_STATUS status = Fail();
    if (status != FT_OK) return status;
    b->vendorId = record->VendorId;
    b->productId = record->ProductId;
    // Strings longer than the bridge's fields are cut and terminated: 16 characters for eeSerial
    // keep the first 15.
    std::snprintf(b->manufacturer, sizeof b->manufacturer, "%s", record->Manufacturer);
    std::snprintf(b->manufacturerId, sizeof b->manufacturerId, "%s", record->ManufacturerId);
    std::snprintf(b->eeDescription, sizeof b->eeDescription, "%s", record->Description);
    std::snprintf(b->eeSerial, sizeof b->eeSerial, "%s", record->SerialNumber);
    b->maxPower = record->MaxPower;
    b->pnp = record->PnP;
    b->selfPowered = record->SelfPowered;
    b->remoteWakeup = record->RemoteWakeup;
    // From here on FT_EE_Read returns the stored record instead of FT_EEPROM_NOT_PROGRAMMED.
    b->blank = false;
    return FT_OK;
}

}  // extern "C"
