// Files by descriptor (the C runtime's descriptors on Windows): opening a
// file to read and reading what is there, with Ctrl-C told apart from the
// end and from errors.
#pragma once

#include <cstddef>
#include <string>

namespace velmo::console {

// Opens `path` for reading, as bytes; -1 when it cannot, with `error` an
// errno value (EISDIR for a folder, which is no file to read).
int OpenForReading(const std::string &path, int &error);
void CloseFile(int fd);

enum class ReadOutcome {
    Data,         // `got` bytes, at least one
    End,          // the end of the file or of the pipe
    Interrupted,  // Ctrl-C while waiting for input
    Error,        // `error` is an errno value
};
// Reads up to `size` bytes, as many as there are; retried after a signal
// that was not Ctrl-C.
ReadOutcome ReadSome(int fd, void *buffer, size_t size, size_t &got, int &error);

}  // namespace velmo::console
