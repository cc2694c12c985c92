/*
 * Advances the model's time, m_now, by a fixed kTickMicros on each Tick call.
 */
#include "machine.h"

namespace velmo::vc {

void Machine::PowerOn() {}
bool Machine::Written(int, int, int) { return false; }
void Machine::Triggered(int, int) {}
bool Machine::Holds(int, int) const { return false; }
void Machine::Tick() { m_now += kTickMicros; }

}  // namespace velmo::vc
