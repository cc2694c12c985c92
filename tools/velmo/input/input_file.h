// Opening the file a verb reads: a path, or - for standard input.
#pragma once

#include <iosfwd>
#include <string>

namespace velmo::console {

// An open input, closed with the object (standard input stays open).
class InputFile {
public:
    // Opens `path` for reading (- is `stdinFd`); on failure fd() is -1 and
    // `err` says why.
    InputFile(const std::string &verb, const std::string &path, int stdinFd, std::ostream &err);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    int fd() const { return m_fd; }
    // The name to print: the path, or "standard input".
    const std::string &name() const { return m_name; }

private:
    int m_fd = -1;
    bool m_own = false;
    std::string m_name;
};

}  // namespace velmo::console
