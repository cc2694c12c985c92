// A FIFO of at most N words in a fixed ring, as a hardware FIFO is: it
// never allocates, so a controller answering reads costs no heap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmo::vc {

template <size_t N>
class WordRing {
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The caller checks for room first (size() < N).
    void push_back(uint16_t word) {
        m_words[(m_head + m_size) % N] = word;
        ++m_size;
    }
    uint16_t front() const { return m_words[m_head]; }
    void pop_front() {
        m_head = (m_head + 1) % N;
        --m_size;
    }
    void clear() { m_head = m_size = 0; }

private:
    std::array<uint16_t, N> m_words{};
    size_t m_head = 0;
    size_t m_size = 0;
};

}  // namespace velmo::vc
