#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err << "velmo " << verb << ": cannot open " << path << ": " << std::strerror(errno) << '\n';
        return;
    }
    struct stat info = {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        err << "velmo " << verb << ": cannot read " << path << ": " << std::strerror(EISDIR) << '\n';
        close(fd);
        return;
    }
    m_fd = fd;
    m_own = true;
}

InputFile::~InputFile() {
    if (m_own) close(m_fd);
}

}  // namespace velmo::console
