/*
 * Ignores SIGPIPE for the whole process and then tests the three descriptors with isatty; the
 * width is asked afresh at each call.
 */
#include "standard_streams.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace velmo::console {

StandardStreams PrepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
    return {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1, isatty(STDERR_FILENO) == 1};
}

int OutputColumns() {
    struct winsize size {};
    return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

}  // namespace velmo::console
