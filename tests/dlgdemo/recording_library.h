// recording_library.h - a library table that records every call the program
// makes and answers it from a small script, in place of libvelmodll.
#pragma once

#include "command_layer.h"
#include "library_table.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace dlgdemo {

enum class LibraryFn { OpenEx, ListDevices, Close, WRParamStr, RDParamStr, WTParamStr };

struct LibraryCall {
    LibraryCall(LibraryFn f, std::string l, int c = -1, FT_HANDLE h = nullptr)
        : fn(f), line(std::move(l)), channel(c), handle(h) {}

    LibraryFn fn;
    std::string line;  // the text line; the description for OpenEx
    int channel = -1;  // the channel flag (-1: the function has none)
    FT_HANDLE handle = nullptr;
    bool lockHeld = false;  // CommandLock held by the calling thread
    int overlapping = 0;    // other library calls in progress at the time
    std::thread::id thread;
};

// "WR1 wr tgpos 1000 0", "RD0 rd pos 0", "WT wt proffin 0": the function,
// its channel flag and the line, as the tests compare them.
std::string Describe(const LibraryCall &call);

class RecordingLibrary {
public:
    // A hook sees each call first (outside the recorder's lock) and may answer
    // it, store a read value, block, or change the program's state.
    using Hook = std::function<std::optional<int32_t>(const LibraryCall &, int32_t *value)>;

    RecordingLibrary();  // becomes the table's target; one at a time
    ~RecordingLibrary();

    const LibraryTable &Table() const;
    void Watch(const CommandLayer &layer) { m_layer = &layer; }

    // The script.
    std::vector<std::string> devices{"Velmo Virtual Controller"};
    std::set<uint32_t> unreadable;  // indices whose description fails
    bool countFails = false;
    std::map<std::string, int32_t> values;  // rd line -> value stored
    void SetHook(Hook hook);

    std::vector<LibraryCall> Calls() const;
    // Describe() of every text command (WR, RD, WT) in order.
    std::vector<std::string> Lines() const;
    void Clear();

    // Entry points of the table.
    int32_t Record(LibraryCall call, int32_t *value, const std::function<int32_t()> &answer);

private:
    const CommandLayer *m_layer = nullptr;
    mutable std::mutex m_mutex;
    std::vector<LibraryCall> m_calls;
    std::shared_ptr<Hook> m_hook;  // shared, so that a hook's own state persists
    int m_inCall = 0;
};

// The handle the recording table hands out for device i.
FT_HANDLE FakeHandle(uint32_t index);

}  // namespace dlgdemo
