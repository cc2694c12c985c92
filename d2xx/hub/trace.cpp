// The trace sink and the names of the calls it reports.
#include "hub/records.h"

#include <atomic>
#include <iterator>
#include <mutex>

namespace velmo::hub {
namespace {

struct Sink {
    std::mutex lock;  // guards the pair; `set` lets an untraced call skip it
    std::atomic<bool> set{false};
    d2xx::TraceSink sink = nullptr;
    void *context = nullptr;
};

Sink &TheSink() {
    static Sink sink;
    return sink;
}

}  // namespace

bool Tracing() { return TheSink().set.load(std::memory_order_acquire); }

void Trace(const Transfer &transfer) {
    Sink &s = TheSink();
    if (!s.set.load(std::memory_order_acquire)) return;
    d2xx::TraceSink sink;
    void *context;
    {
        // Sink and context are copied together so that they match. The sink runs after the unlock,
        // so traces from several threads can overlap, and one under way may still use the old pair
        // after SetTraceSink returns.
        std::lock_guard<std::mutex> lock(s.lock);
        sink = s.sink;
        context = s.context;
    }
    // The sink may have been cleared since the flag was read.
    if (sink != nullptr) sink(transfer, context);
}

}  // namespace velmo::hub

namespace velmo::d2xx {

void SetTraceSink(TraceSink sink, void *context) {
    hub::Sink &s = hub::TheSink();
    std::lock_guard<std::mutex> lock(s.lock);
    s.sink = sink;
    s.context = context;
    s.set.store(sink != nullptr, std::memory_order_release);
}

const char *CallName(Call call) {
#define VELMO_D2XX_NAME(name, function) #function,
    static constexpr const char *kNames[] = {VELMO_D2XX_OPERATIONS(VELMO_D2XX_NAME)};
#undef VELMO_D2XX_NAME
    const auto index = size_t(call);
    return index < std::size(kNames) ? kNames[index] : "?";
}

}  // namespace velmo::d2xx
