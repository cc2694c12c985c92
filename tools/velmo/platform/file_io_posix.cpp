/*
 * Opens, reads and closes files through the POSIX calls, turning their results into the outcomes
 * and errno values that callers test.
 */
#include "file_io.h"

#include "interrupt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmo::console {

int OpenForReading(const std::string &path, int &error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info = {};
    // open with O_RDONLY succeeds on a folder, so it has to be told apart here.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        error = EISDIR;
        return -1;
    }
    return fd;
}

void CloseFile(int fd) { close(fd); }

ReadOutcome ReadSome(int fd, void *buffer, size_t size, size_t &got, int &error) {
    for (;;) {
        const ssize_t count = read(fd, buffer, size);
        if (count > 0) {
            got = static_cast<size_t>(count);
            return ReadOutcome::Data;
        }
        if (count == 0) return ReadOutcome::End;
        if (errno != EINTR) {
            error = errno;
            return ReadOutcome::Error;
        }
        // A signal broke off the read before any byte arrived; unless it was Ctrl-C, read again.
        if (Interrupted()) return ReadOutcome::Interrupted;
    }
}

}  // namespace velmo::console
