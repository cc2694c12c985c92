// Counts the transfers the library sends while the counter lives, through
// the library's notifications (a pipe on POSIX, window messages on
// Windows), so that a refusal can say whether frames went out. The
// notification target is process-wide: one counter at a time.
#pragma once

#include <memory>

namespace velmo::console {

class SendCounter {
public:
    SendCounter();
    ~SendCounter();
    SendCounter(const SendCounter &) = delete;
    SendCounter &operator=(const SendCounter &) = delete;
    // Sends since the start, on the thread that made the counter; -1 when
    // unknown.
    long Sends();

private:
    struct Target;
    std::unique_ptr<Target> m_target;
};

}  // namespace velmo::console
