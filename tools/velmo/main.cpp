// velmo: the command-line console over velmodll.
#include "console.h"
#include "interrupt.h"
#include "standard_streams.h"

#include <iostream>

int main(int argc, char **argv) {
    const velmo::console::StandardStreams streams = velmo::console::PrepareStandardStreams();
    // Set up before Run starts a verb, so that from here on Ctrl-C sets a flag the verbs can test
    // instead of ending the process.
    velmo::console::CatchInterrupts();
    velmo::console::Streams io{std::cout, std::cerr, streams.outTerminal, streams.errTerminal, 0, streams.inTerminal};
    return velmo::console::Run(std::vector<std::string>(argv + 1, argv + argc), io);
}
