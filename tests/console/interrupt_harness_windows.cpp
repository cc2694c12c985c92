/*
 * Installs nothing: an interrupt is a direct NoteInterrupt call, and the destructor clears the
 * flag.
 */
#include "interrupt_harness.h"

#include "interrupt.h"

namespace velmo::console::testing {

InterruptHarness::InterruptHarness() = default;

InterruptHarness::~InterruptHarness() { ClearInterrupt(); }

void InterruptHarness::Interrupt() { NoteInterrupt(); }

}  // namespace velmo::console::testing
