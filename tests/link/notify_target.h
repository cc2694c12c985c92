// Where a test receives the library's transfer notifications: a pipe on
// POSIX (VELMO_NOTIFY_FD), a message-only window of the test's own thread on
// Windows. Either way the test reads them as (count, direction) notes.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace velmo::test {

struct Note {
    uint64_t count, direction;
    bool operator==(const Note &) const = default;
};
inline std::ostream &operator<<(std::ostream &out, const Note &n) {
    return out << "{" << n.count << ", " << n.direction << "}";
}

class NotifyTarget {
public:
    NotifyTarget();  // a failure of the test when the target cannot be made
    ~NotifyTarget();
    NotifyTarget(const NotifyTarget &) = delete;
    NotifyTarget &operator=(const NotifyTarget &) = delete;

    // What VELMO_SethWnd takes; null when the target could not be made.
    void *Handle() const;
    // Every notification waiting, oldest first; anything but message 1034
    // fails the test.
    std::vector<Note> Notes();

#if defined(_WIN32)
    void *m_window = nullptr;  // HWND
#else
    int m_fds[2] = {-1, -1};  // read end, write end (the target)
#endif
};

}  // namespace velmo::test
