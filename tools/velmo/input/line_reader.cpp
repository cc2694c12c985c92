#include "line_reader.h"

#include "file_io.h"

#include <cstring>

namespace velmo::console {

bool LineReader::Fill() {
    m_begin = 0;
    m_end = 0;
    m_interrupted = false;
    int error = 0;
    switch (ReadSome(m_fd, m_buffer, sizeof m_buffer, m_end, error)) {
    case ReadOutcome::Data: return true;
    case ReadOutcome::End: m_atEnd = true; return false;
    case ReadOutcome::Interrupted: m_interrupted = true; return false;
    case ReadOutcome::Error: m_error = std::strerror(error); return false;
    }
    return false;
}

LineReader::Result LineReader::Next(std::string &line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (m_begin == m_end && !m_atEnd && !Fill()) {
            if (m_interrupted) return Result::Interrupted;
            if (!m_error.empty()) return Result::Error;
        }
        if (m_begin == m_end) {
            if (!any) return Result::End;
            break;  // a last line without its end
        }
        if (m_afterCr) {
            m_afterCr = false;
            if (m_buffer[m_begin] == '\n') {
                ++m_begin;
                continue;
            }
        }
        any = true;
        const char *start = m_buffer + m_begin;
        const size_t available = m_end - m_begin;
        size_t length = 0;
        while (length < available && start[length] != '\n' && start[length] != '\r') ++length;
        if (line.size() + length > kMaxLineBytes) {
            // Not read further: a line this long (or a file such as /dev/zero)
            // is no script, and the caller stops here.
            ++m_lineNumber;
            line.clear();
            return Result::TooLong;
        }
        line.append(start, length);
        m_begin += length;
        if (length < available) {
            m_afterCr = start[length] == '\r';
            ++m_begin;
            break;
        }
    }
    ++m_lineNumber;
    return Result::Line;
}

}  // namespace velmo::console
