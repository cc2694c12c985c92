// Programming the controller's serial flash: the chip by its signature,
// a chip erase, and an image written page by page.
#pragma once

#include "velmo_d2xx.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmo::console {

constexpr uint32_t kFlashPageBytes = 256;

// A 25-series chip answers its signature with the power of two of its size:
// 0x10 for 1 Mbit (128 KiB) up to 0x17 for 128 Mbit (16 MiB), the largest
// with 24-bit addresses. 0 for any other signature (no chip, or unknown).
uint32_t FlashBytesOfSignature(uint8_t signature);

// Told what the programming does, for progress displays (and tests).
class FlashProgress {
public:
    virtual ~FlashProgress() = default;
    // Before page `index` (of `pages`) is sent; `bytesDone` bytes are written.
    virtual void Page(size_t index, size_t pages, size_t bytesDone, size_t bytesTotal) = 0;
};

struct FlashResult {
    int32_t code = 0;       // the library's code; 0 when every page was written
    size_t failedPage = 0;  // the page that failed, when code is not 0
    bool interrupted = false;
    size_t pagesWritten = 0;
};

// Writes `image` from flash address 0, one page program and one wait for
// the chip per page, stopping at the first page that fails, or before the
// next page after Ctrl-C.
FlashResult ProgramImage(FT_HANDLE handle, const std::vector<uint8_t> &image, FlashProgress &progress);

}  // namespace velmo::console
