#include "standard_streams.h"

#include <unistd.h>

#include <csignal>

namespace velmo::console {

StandardStreams PrepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
    return {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1, isatty(STDERR_FILENO) == 1};
}

}  // namespace velmo::console
