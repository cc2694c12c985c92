/*
 * Plain functions with the library's signatures turn each call into a LibraryCall and hand it to
 * the one live RecordingLibrary, reached through g_library. Record notes the calling thread, the
 * lock state and the overlap, stores the call, then lets the hook answer, and falls back to the
 * function's own scripted lambda when the hook returns nothing. The recorder's mutex guards the
 * call list, the hook and the in-progress count. It does not guard the script fields, so a test
 * must set those while no other thread is calling.
 */
#include "recording_library.h"

#include <cstring>
#include <stdexcept>

namespace dlgdemo {

namespace {

// Table entries are bare function pointers without a context argument, so they find their recorder
// here. It is null outside a recorder's lifetime, when no entry may be called.
RecordingLibrary *g_library = nullptr;

int32_t TextAnswer(FT_HANDLE handle) {
    return handle ? RC_OK : RC_DEVICE_ERROR;  // what the library answers a null handle
}

int32_t VELMO_CALL OpenEx(void *arg1, uint32_t flags, FT_HANDLE *handle) {
    const std::string description = static_cast<const char *>(arg1);
    LibraryCall call{LibraryFn::OpenEx, description, static_cast<int>(flags)};
    // The handle is written only on a match, and the first of two equal descriptions wins.
    return g_library->Record(call, nullptr, [&] {
        for (uint32_t i = 0; i < g_library->devices.size(); ++i) {
            if (g_library->devices[i] == description && flags == FT_OPEN_BY_DESCRIPTION) {
                *handle = FakeHandle(i);
                return int32_t{RC_OK};
            }
        }
        return int32_t{RC_NOT_FOUND};
    });
}

int32_t VELMO_CALL ListDevices(void *arg1, void *arg2, uint32_t flags) {
    LibraryCall call{LibraryFn::ListDevices, {}, static_cast<int>(flags)};
    return g_library->Record(call, nullptr, [&] {
        if (flags == FT_LIST_NUMBER_ONLY) {
            if (g_library->countFails || arg2 != nullptr) return int32_t{RC_NOT_FOUND};
            *static_cast<uint32_t *>(arg1) = static_cast<uint32_t>(g_library->devices.size());
            return int32_t{RC_OK};
        }
        // Outside the count query the first argument is not a pointer to anything: it carries the
        // device index itself.
        const auto index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg1));
        if (flags != (FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION) || index >= g_library->devices.size() ||
            g_library->unreadable.count(index))
            return int32_t{RC_NOT_FOUND};
        const std::string &description = g_library->devices[index];
        // strncpy zero-fills the rest of the field, so the caller's buffer must hold at least
        // FT_STRING_MAX - 1 bytes.
        std::strncpy(static_cast<char *>(arg2), description.c_str(), FT_STRING_MAX - 1);
        return int32_t{RC_OK};
    });
}

int32_t VELMO_CALL Close(FT_HANDLE handle) {
    LibraryCall call{LibraryFn::Close, {}, -1, handle};
    return g_library->Record(call, nullptr, [] { return int32_t{RC_OK}; });
}

int32_t VELMO_CALL WRParamStr(FT_HANDLE handle, const char *line, int channel) {
    LibraryCall call{LibraryFn::WRParamStr, line, channel, handle};
    return g_library->Record(call, nullptr, [&] { return TextAnswer(handle); });
}

int32_t VELMO_CALL RDParamStr(FT_HANDLE handle, const char *line, void *value, int channel) {
    LibraryCall call{LibraryFn::RDParamStr, line, channel, handle};
    auto *out = static_cast<int32_t *>(value);
    return g_library->Record(call, out, [&] {
        const int32_t rc = TextAnswer(handle);
        if (rc == RC_OK) {
            // A line missing from the script still succeeds but leaves the caller's variable
            // untouched.
            if (auto it = g_library->values.find(line); it != g_library->values.end()) *out = it->second;
        }
        return rc;
    });
}

int32_t VELMO_CALL WTParamStr(FT_HANDLE handle, const char *line) {
    LibraryCall call{LibraryFn::WTParamStr, line, -1, handle};
    return g_library->Record(call, nullptr, [&] { return TextAnswer(handle); });
}

const LibraryTable kTable{OpenEx, ListDevices, Close, WRParamStr, RDParamStr, WTParamStr};

}  // namespace

// The offset keeps device 0 distinct from a null handle, which TextAnswer rejects: index 2 gives
// 0x1002.
FT_HANDLE FakeHandle(uint32_t index) { return reinterpret_cast<FT_HANDLE>(uintptr_t{0x1000} + index); }

std::string Describe(const LibraryCall &call) {
    switch (call.fn) {
    case LibraryFn::WRParamStr: return "WR" + std::to_string(call.channel) + " " + call.line;
    case LibraryFn::RDParamStr: return "RD" + std::to_string(call.channel) + " " + call.line;
    case LibraryFn::WTParamStr: return "WT " + call.line;
    case LibraryFn::OpenEx: return "OpenEx " + call.line;
    case LibraryFn::ListDevices: return "ListDevices " + std::to_string(static_cast<uint32_t>(call.channel));
    case LibraryFn::Close: return "Close";
    }
    return "?";
}

RecordingLibrary::RecordingLibrary() {
    if (g_library) throw std::logic_error("one RecordingLibrary at a time");
    g_library = this;
}

RecordingLibrary::~RecordingLibrary() { g_library = nullptr; }

const LibraryTable &RecordingLibrary::Table() const { return kTable; }

void RecordingLibrary::SetHook(Hook hook) {
    std::lock_guard guard(m_mutex);
    // Record copies this pointer before calling, so replacing the hook leaves one that is still
    // running alive until it returns.
    m_hook = hook ? std::make_shared<Hook>(std::move(hook)) : nullptr;
}

int32_t RecordingLibrary::Record(LibraryCall call, int32_t *value, const std::function<int32_t()> &answer) {
    call.lockHeld = m_layer && m_layer->Lock().HeldByThisThread();
    call.thread = std::this_thread::get_id();
    std::shared_ptr<Hook> hook;
    {
        std::lock_guard guard(m_mutex);
        // Post-increment yields the number of other calls: 0 for a lone call, 1 for a second that
        // enters before the first has left.
        call.overlapping = m_inCall++;
        m_calls.push_back(call);
        hook = m_hook;
    }
    std::optional<int32_t> rc;
    // The mutex is free here, so a hook may block while other threads record or read calls. The
    // blocked call is already in the list.
    if (hook) rc = (*hook)(call, value);
    if (!rc) rc = answer();
    std::lock_guard guard(m_mutex);
    --m_inCall;
    return *rc;
}

std::vector<LibraryCall> RecordingLibrary::Calls() const {
    std::lock_guard guard(m_mutex);
    return m_calls;
}

std::vector<std::string> RecordingLibrary::Lines() const {
    std::vector<std::string> lines;
    for (const LibraryCall &call : Calls()) {
        if (call.fn == LibraryFn::WRParamStr || call.fn == LibraryFn::RDParamStr || call.fn == LibraryFn::WTParamStr)
            lines.push_back(Describe(call));
    }
    return lines;
}

void RecordingLibrary::Clear() {
    std::lock_guard guard(m_mutex);
    m_calls.clear();
}

}  // namespace dlgdemo
