// Prints the device list, then opens the first virtual controller and shows
// a 16-bit write frame, the WS status read that acknowledges it, a read
// request and its reply, byte for byte as they cross the bridge.
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <cstdio>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes &to, std::initializer_list<uint8_t> bytes) { to.insert(to.end(), bytes); }

void PutWordWrite(Bytes &to, uint16_t address, uint16_t word) {
    Put(to, {101, uint8_t(address), uint8_t(address >> 8), uint8_t(word), uint8_t(word >> 8)});
}

void PutWordRead(Bytes &to, uint16_t address) { Put(to, {69, uint8_t(address), uint8_t(address >> 8)}); }

void Show(const char *arrow, const Bytes &bytes) {
    std::printf("  %s", arrow);
    for (uint8_t b : bytes) std::printf(" %3u", b);
    std::printf("\n");
}

bool Exchange(FT_HANDLE handle, const char *what, Bytes out, DWORD replyBytes) {
    std::printf("%s\n", what);
    DWORD done = 0;
    if (FT_Write(handle, out.data(), DWORD(out.size()), &done) != FT_OK || done != out.size()) {
        std::printf("  write failed\n");
        return false;
    }
    Show("->", out);
    if (replyBytes == 0) return true;
    Bytes in(replyBytes);
    if (FT_Read(handle, in.data(), replyBytes, &done) != FT_OK || done != replyBytes) {
        std::printf("  no reply\n");
        return false;
    }
    Show("<-", in);
    return true;
}

int ListDevices() {
    DWORD count = 0;
    if (FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) return -1;
    std::printf("%lu device(s)\n", static_cast<unsigned long>(count));
    for (DWORD i = 0; i < count; ++i) {
        char description[FT_STRING_MAX] = {}, serial[FT_STRING_MAX] = {};
        FT_ListDevices(reinterpret_cast<PVOID>(uintptr_t(i)), description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
        FT_ListDevices(reinterpret_cast<PVOID>(uintptr_t(i)), serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER);
        std::printf("  %lu: \"%s\" serial %s\n", static_cast<unsigned long>(i), description, serial);
    }
    // The virtual controllers follow the real bridges.
    const size_t virtuals = velmo::vc::Controllers().size();
    return virtuals == 0 || virtuals > count ? -1 : int(count - virtuals);
}

}  // namespace

int main() {
    const int index = ListDevices();
    FT_HANDLE handle = nullptr;
    if (index < 0 || FT_Open(index, &handle) != FT_OK) {
        std::printf("no virtual controller to open\n");
        return 1;
    }
    std::printf("opened device %d\n\n", index);

    // Value 1000 to parameter 5 of axis 2 on channel 0: header 0x8805,
    // value 0x03E8, checksum 0x8BED.
    Bytes frame;
    const uint16_t words[] = {0x8805, 0x03E8, 0x8BED};
    for (uint16_t w : words) PutWordWrite(frame, 128, w);
    bool ok = Exchange(handle, "16-bit write frame (axis 2, address 5, value 1000)", frame, 0);
    Bytes ws;
    PutWordRead(ws, 140);
    ok = ok && Exchange(handle, "WS status: 0, the frame was accepted", ws, 2);

    // Read request of the same word: header 0x0805 twice; the reply is the
    // value and the checksum 0x0805 + 0x03E8 = 0x0BED.
    Bytes request;
    for (int i = 0; i < 2; ++i) PutWordWrite(request, 128, 0x0805);
    ok = ok && Exchange(handle, "16-bit read request (axis 2, address 5)", request, 0);
    Bytes reply;
    PutWordRead(reply, 128);
    ok = ok && Exchange(handle, "reply data word: 1000", reply, 2);
    ok = ok && Exchange(handle, "reply checksum: 0x0BED", reply, 2);

    FT_Close(handle);
    return ok ? 0 : 1;
}
