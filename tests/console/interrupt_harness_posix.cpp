/*
 * Saves the process's SIGINT action, lets the console install its own, and raises a real signal so
 * that handler runs in this process.
 */
#include "interrupt_harness.h"

#include "interrupt.h"

#include <csignal>

namespace velmo::console::testing {
namespace {

struct sigaction g_before = {};

}  // namespace

InterruptHarness::InterruptHarness() {
    sigaction(SIGINT, nullptr, &g_before);
    CatchInterrupts();
}

InterruptHarness::~InterruptHarness() {
    ClearInterrupt();
    sigaction(SIGINT, &g_before, nullptr);
}

void InterruptHarness::Interrupt() { std::raise(SIGINT); }

}  // namespace velmo::console::testing
