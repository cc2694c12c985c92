// The common part of the fuzz targets: one virtual controller with a manual
// clock, one text export per target, and the checks of what reached the wire.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmo::fuzz {

enum class TextExport { Write, Read, Trigger, Load, Event };

// Feeds one input (the text up to its first zero byte) to the export on a
// freshly reset controller, then aborts with a report if a frame that
// reached the controller breaks a rule: a bad checksum, a protocol error, a
// frame kind the export never sends, an axis or address that the text did
// not name, or anything sent for a refused text.
void RunOne(TextExport which, const uint8_t *data, size_t size);

}  // namespace velmo::fuzz
