// Ctrl-C in the test's own process, as the console's handler gets it.
#pragma once

namespace velmo::console::testing {

// Installs the console's handler for its lifetime (POSIX: the SIGINT
// handler before it comes back afterwards) and clears the flag at the end.
class InterruptHarness {
public:
    InterruptHarness();
    ~InterruptHarness();
    InterruptHarness(const InterruptHarness &) = delete;
    InterruptHarness &operator=(const InterruptHarness &) = delete;
    // POSIX: raises SIGINT. Windows: what the console event handler does
    // (a test cannot send the console's Ctrl-C to its own process alone).
    void Interrupt();
};

}  // namespace velmo::console::testing
