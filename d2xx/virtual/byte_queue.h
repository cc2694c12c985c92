// The bridge's receive queue: reply bytes waiting for FT_Read. One write can
// queue any number of them, so it grows as needed, but keeps its room: once
// it has held the replies of an exchange, later exchanges allocate nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmo::vc {

class ByteQueue {
public:
    size_t size() const { return m_bytes.size() - m_head; }
    void push_back(uint8_t byte) { m_bytes.push_back(byte); }
    // Takes up to `count` bytes from the front; how many it took.
    size_t Take(uint8_t *to, size_t count) {
        const size_t n = std::min(count, size());
        if (n > 0) std::memcpy(to, m_bytes.data() + m_head, n);
        m_head += n;
        if (m_head == m_bytes.size()) {
            clear();
        } else if (m_head > kCompactFrom && m_head * 2 > m_bytes.size()) {
            // A host that never takes every byte must not make the queue
            // grow with all the bytes that ever passed: the rest moves to
            // the front, in the room the queue has.
            m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(m_head));
            m_head = 0;
        }
        return n;
    }
    void clear() {
        m_bytes.clear();
        m_head = 0;
    }

private:
    static constexpr size_t kCompactFrom = 4096;

    std::vector<uint8_t> m_bytes;
    size_t m_head = 0;  // bytes before it are taken
};

}  // namespace velmo::vc
