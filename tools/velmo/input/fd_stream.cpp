#include "fd_stream.h"

#include "file_io.h"

#include <stdexcept>

namespace velmo::console {

FdStreamBuffer::int_type FdStreamBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    size_t got = 0;
    int error = 0;
    switch (ReadSome(m_fd, m_buffer, sizeof m_buffer, got, error)) {
    case ReadOutcome::Data: setg(m_buffer, m_buffer, m_buffer + got); return traits_type::to_int_type(*gptr());
    case ReadOutcome::End: return traits_type::eof();
    case ReadOutcome::Interrupted: throw std::runtime_error("interrupted");
    case ReadOutcome::Error: break;
    }
    throw std::runtime_error("read failed");
}

}  // namespace velmo::console
