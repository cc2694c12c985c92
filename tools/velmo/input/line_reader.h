// Lines of a console script or of standard input, read as they come (never
// the whole file at once): a line ends at a line feed, a carriage return or
// both together, and may hold at most kMaxLineBytes bytes.
#pragma once

#include <string>

namespace velmo::console {

constexpr size_t kMaxLineBytes = 4096;

class LineReader {
public:
    // Reads from an open file descriptor, which it does not close.
    explicit LineReader(int fd) : m_fd(fd) {}

    enum class Result {
        Line,         // `line` holds the next line, without its end
        TooLong,      // the line is longer than kMaxLineBytes; the reader stops there
        End,          // no more lines
        Interrupted,  // Ctrl-C while waiting for input
        Error,        // the read failed; `error` says why
    };
    Result Next(std::string &line);
    // The number of the line Next returned last, from 1.
    long lineNumber() const { return m_lineNumber; }
    const std::string &error() const { return m_error; }

private:
    bool Fill();

    int m_fd;
    char m_buffer[65536];
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_atEnd = false;
    bool m_afterCr = false;  // the last line ended at a CR: a LF right after belongs to it
    bool m_interrupted = false;
    long m_lineNumber = 0;
    std::string m_error;
};

}  // namespace velmo::console
