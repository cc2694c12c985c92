// A velmodll table that records every call the program makes, with the
// channel flag and how deep the command lock was held, and answers from a
// script.
#pragma once

#include "qt_printers.h"
#include "session.h"
#include "velmo_table.h"

#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace formdemo::test {

struct Call {
    enum Kind { Open, ListDevices, Close, RD, WR, WT } kind;
    std::string line;   // the text command line (RD, WR, WT)
    int channel = 0;    // the channel flag (RD, WR)
    int lockDepth = 0;  // CommandLock depth during the call
    FT_HANDLE handle = nullptr;
};

class RecordingTable {
public:
    // The table to give a Session; `session` tells the lock depth.
    VelmoTable table();
    void watch(const Session &session) { m_session = &session; }

    // The text command calls as "WR-1 L wr tgpos 5 0": kind, channel flag
    // (RD, WR), "L" when the lock is held or "-", then the line.
    QStringList lines() const;
    // Every call, device calls too ("Open 0", "Close", "List n", "List 1 …").
    QStringList all() const;
    void clear() { calls.clear(); }

    std::vector<Call> calls;

    // Answers. Lines not in `results` answer 0 (8 with a null handle); `onCall` runs at each text
    // command call (inside the library call) and may return a code.
    std::map<std::string, int32_t> values;                // rd line → value stored
    std::map<std::string, std::vector<int32_t>> results;  // line → codes, one per call
    std::function<std::optional<int32_t>(const Call &)> onCall;

    // The device list: descriptions by index (nullopt: that index fails).
    std::vector<std::optional<std::string>> devices{std::string("Velmo Virtual Controller")};
    int32_t countResult = 0;
    int32_t openResult = 0;

    static FT_HANDLE Handle() { return reinterpret_cast<FT_HANDLE>(0x5eed); }

private:
    int32_t answer(Call call, void *value);

    const Session *m_session = nullptr;
};

}  // namespace formdemo::test
