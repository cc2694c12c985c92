// An input stream over a file descriptor (one the console opened, or
// standard input), for readers that want an std::istream.
#pragma once

#include <istream>
#include <streambuf>

namespace velmo::console {

class FdStreamBuffer : public std::streambuf {
public:
    explicit FdStreamBuffer(int fd) : m_fd(fd) {}

protected:
    // A failed read, and Ctrl-C while waiting, are thrown: the istream
    // turns that into its badbit, which tells them apart from the end.
    int_type underflow() override;

private:
    int m_fd;
    char m_buffer[65536];
};

class FdStream : public std::istream {
public:
    explicit FdStream(int fd) : std::istream(nullptr), m_buffer(fd) { rdbuf(&m_buffer); }

private:
    FdStreamBuffer m_buffer;
};

}  // namespace velmo::console
