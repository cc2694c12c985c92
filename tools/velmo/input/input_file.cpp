#include "input_file.h"

#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace velmo::console {

InputFile::InputFile(const std::string &verb, const std::string &path, int stdinFd, std::ostream &err)
    : m_name(path == "-" ? "standard input" : path) {
    if (path == "-") {
        m_fd = stdinFd;
        return;
    }
    int error = 0;
    const int fd = OpenForReading(path, error);
    if (fd < 0) {
        err << "velmo " << verb << ": " << (error == EISDIR ? "cannot read " : "cannot open ") << path << ": "
            << std::strerror(error) << '\n';
        return;
    }
    m_fd = fd;
    m_own = true;
}

InputFile::~InputFile() {
    if (m_own) CloseFile(m_fd);
}

}  // namespace velmo::console
