// velmo: the command-line console over velmodll.
#include "console.h"
#include "interrupt.h"

#include <unistd.h>

#include <csignal>
#include <iostream>

int main(int argc, char **argv) {
    // A closed pipe on the output is reported as a write error, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    velmo::console::CatchInterrupts();
    velmo::console::Io io{std::cout,
                          std::cerr,
                          isatty(STDOUT_FILENO) == 1,
                          isatty(STDERR_FILENO) == 1,
                          STDIN_FILENO,
                          isatty(STDIN_FILENO) == 1};
    return velmo::console::Run(std::vector<std::string>(argv + 1, argv + argc), io);
}
