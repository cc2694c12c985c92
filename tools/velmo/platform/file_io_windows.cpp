#include "file_io.h"

#include "interrupt.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

namespace velmo::console {
namespace {

// Ctrl-C ends a console read as if the line were empty or the input ended,
// and the system runs the handler on another thread, maybe a little later:
// give it that time before calling the read an end or an error.
bool InterruptArrives(int fd) {
    DWORD mode = 0;
    if (GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) == 0) return false;
    for (int i = 0; i < 10 && !Interrupted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Interrupted();
}

}  // namespace

int OpenForReading(const std::string &path, int &error) {
    struct _stat64 info = {};
    if (_stat64(path.c_str(), &info) == 0 && (info.st_mode & _S_IFDIR) != 0) {
        error = EISDIR;
        return -1;
    }
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) error = errno;
    return fd;
}

void CloseFile(int fd) { _close(fd); }

ReadOutcome ReadSome(int fd, void *buffer, size_t size, size_t &got, int &error) {
    const int count = _read(fd, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
    if (count > 0) {
        got = static_cast<size_t>(count);
        return ReadOutcome::Data;
    }
    const int failure = count < 0 ? errno : 0;
    if (InterruptArrives(fd)) return ReadOutcome::Interrupted;
    if (count == 0) return ReadOutcome::End;
    error = failure;
    return ReadOutcome::Error;
}

}  // namespace velmo::console
