/*
 * Works out a flash chip's size from its signature and programs an image page by page, waiting for
 * the chip after each page. It does not erase, so the caller must do that first.
 */
#include "flash_writer.h"

#include "interrupt.h"
#include "velmodll.h"

namespace velmo::console {

uint32_t FlashBytesOfSignature(uint8_t signature) {
    if (signature < 0x10 || signature > 0x17) return 0;
    // Signature 0x10 is 16, giving 1 << 17 = 131072 bytes.
    return 1u << (signature + 1);
}

FlashResult ProgramImage(FT_HANDLE handle, const std::vector<uint8_t> &image, FlashProgress &progress) {
    const size_t pages = (image.size() + kFlashPageBytes - 1) / kFlashPageBytes;
    const uint32_t end = static_cast<uint32_t>(image.size());
    for (size_t page = 0; page < pages; ++page) {
        // Pages 0 to `page` - 1 are done here, so `page` is also their count.
        if (Interrupted()) return {RC_OK, 0, true, page};
        const uint32_t address = static_cast<uint32_t>(page * kFlashPageBytes);
        progress.Page(page, pages, address, image.size());
        // The library reads only the bytes below `end`: the last page may be short.
        int32_t code = VELMO_SetEEPROMBlock(handle, address, end, image.data() + address);
        if (code == RC_OK) code = VELMO_EEPWaitForWrite(handle);
        if (code != RC_OK) return {code, page, false, page};
    }
    progress.Page(pages, pages, image.size(), image.size());
    return {RC_OK, 0, false, pages};
}

}  // namespace velmo::console
