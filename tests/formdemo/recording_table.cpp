/*
 * Stands in for the velmodll library: it hands out a function table whose entries log each call
 * and answer from values a test has set. The three text commands all pass through one routine,
 * which notes the lock depth, logs the call, picks a return code and, for a successful read,
 * stores the scripted value. Open, list and close calls are logged directly in their own entries.
 * Two listing functions then turn the log into strings that tests compare with the expected
 * sequence.
 */
#include "recording_table.h"

#include <cstring>

namespace formdemo::test {

// The entries capture `this`, so the recorder must stay at its address and outlive every copy of
// the table.
VelmoTable RecordingTable::table() {
    VelmoTable t;
    t.Open = [this](int index, FT_HANDLE *handle) {
        calls.push_back({Call::Open, std::to_string(index)});
        // On failure the caller's handle stays as it was, as only a successful open writes it.
        if (openResult == RC_OK) *handle = Handle();
        return openResult;
    };
    t.ListDevices = [this](void *arg1, void *arg2, uint32_t flags) -> int32_t {
        // The first argument has two meanings: with this flag it points to the count to fill in,
        // otherwise the pointer value itself is the index.
        if (flags == 0x80000000u) {
            calls.push_back({Call::ListDevices, "count"});
            if (countResult == RC_OK) *static_cast<uint32_t *>(arg1) = static_cast<uint32_t>(devices.size());
            return countResult;
        }
        const auto index = static_cast<std::size_t>(reinterpret_cast<intptr_t>(arg1));
        calls.push_back({Call::ListDevices, std::to_string(index)});
        // The call is already logged here, so a refused index still shows up in `calls`.
        if (flags != 0x40000002u || index >= devices.size() || !devices[index]) return RC_BAD_ARGUMENT;
        // As the driver does: at most 64 bytes, zero included when it fits.
        const std::string &description = *devices[index];
        // A description of 63 characters fills the 64 bytes with its zero; one of 64 or more
        // arrives without a zero.
        std::memcpy(arg2, description.c_str(), std::min<std::size_t>(description.size() + 1, 64));
        return RC_OK;
    };
    t.Close = [this](FT_HANDLE handle) {
        calls.push_back({Call::Close, {}, 0, 0, handle});
        return RC_OK;
    };
    t.RDParamStr = [this](FT_HANDLE handle, const char *line, void *value, int channel) {
        return answer({Call::RD, line, channel, 0, handle}, value);
    };
    t.WRParamStr = [this](FT_HANDLE handle, const char *line, int channel) {
        return answer({Call::WR, line, channel, 0, handle}, nullptr);
    };
    t.WTParamStr = [this](FT_HANDLE handle, const char *line) {
        return answer({Call::WT, line, 0, 0, handle}, nullptr);
    };
    return t;
}

int32_t RecordingTable::answer(Call call, void *value) {
    call.lockDepth = m_session ? m_session->CommandLock.depth() : 0;
    // Logged before any answer is chosen, so `onCall` already finds the current call at the end of
    // `calls`.
    calls.push_back(call);
    int32_t rc = call.handle ? RC_OK : RC_DEVICE_ERROR;  // as the library answers no device
    // Codes are used up from the front, but the last one stays: {10, 10, 0} answers 10, 10, 0 and
    // then 0 for every later call of that line.
    if (auto found = results.find(call.line); found != results.end() && !found->second.empty()) {
        rc = found->second.front();
        if (found->second.size() > 1) found->second.erase(found->second.begin());
    }
    // Runs before the value lookup below, so a callback can set the value for the very read it is
    // called from. A code it returns overrides the one from `results`.
    if (onCall)
        if (const auto scripted = onCall(call)) rc = *scripted;
    // Without an entry in `values` the read succeeds but stores nothing, and the caller keeps what
    // it had put there.
    if (call.kind == Call::RD && rc == RC_OK)
        if (auto found = values.find(call.line); found != values.end()) *static_cast<int32_t *>(value) = found->second;
    return rc;
}

QStringList RecordingTable::lines() const {
    QStringList out;
    for (const Call &call : calls) {
        QString kind;
        switch (call.kind) {
        case Call::RD: kind = QStringLiteral("RD%1").arg(call.channel); break;
        case Call::WR: kind = QStringLiteral("WR%1").arg(call.channel); break;
        case Call::WT: kind = QStringLiteral("WT"); break;
        default: continue;
        }
        out << kind + (call.lockDepth > 0 ? QStringLiteral(" L ") : QStringLiteral(" - ")) +
                   QString::fromStdString(call.line);
    }
    return out;
}

QStringList RecordingTable::all() const {
    QStringList out;
    for (const Call &call : calls) {
        switch (call.kind) {
        case Call::Open: out << QStringLiteral("Open ") + QString::fromStdString(call.line); break;
        case Call::ListDevices: out << QStringLiteral("List ") + QString::fromStdString(call.line); break;
        case Call::Close: out << QStringLiteral("Close"); break;
        default: out << QString::fromStdString(call.line); break;
        }
    }
    return out;
}

}  // namespace formdemo::test
