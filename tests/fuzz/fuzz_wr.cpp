// libFuzzer target: arbitrary text through the library's wr export.
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    velmo::fuzz::RunOne(velmo::fuzz::TextExport::Write, data, size);
    return 0;
}
