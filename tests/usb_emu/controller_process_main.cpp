// A virtual controller in a process of its own, behind an emulated bridge of
// the test process: it reads requests on stdin and answers on stdout.
//   'W' n bytes  -> the bytes go to the controller in one FT_Write;
//                   answer: n, the reply bytes it queued
//   'L'          -> answer: every FT_Write the controller took (n, bytes
//                   each), then 0xFFFFFFFF, then its protocol error counters
// A bridge that answers in the test process would take the d2xx layer's
// locks of that process while libusb waits for it there.
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

bool ReadFully(void *to, size_t bytes) {
    auto *p = static_cast<uint8_t *>(to);
    while (bytes > 0) {
        const ssize_t n = read(0, p, bytes);
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteFully(const void *from, size_t bytes) {
    const auto *p = static_cast<const uint8_t *>(from);
    while (bytes > 0) {
        const ssize_t n = write(1, p, bytes);
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

bool Send(const std::vector<uint8_t> &bytes) {
    const auto n = static_cast<uint32_t>(bytes.size());
    return WriteFully(&n, sizeof n) && WriteFully(bytes.data(), bytes.size());
}

}  // namespace

int main() {
    using namespace velmo;
    vc::ResetAll(vc::ClockMode::Manual);
    const vc::DeviceId id = vc::DefaultController();
    FT_HANDLE h = nullptr;
    if (FT_OpenEx(const_cast<char *>("VV000001"), FT_OPEN_BY_SERIAL_NUMBER, &h) != FT_OK) return 1;
    FT_SetTimeouts(h, 0, 0);
    vc::ClearLog(id);
    for (char command = 0; ReadFully(&command, 1);) {
        if (command == 'W') {
            uint32_t n = 0;
            if (!ReadFully(&n, sizeof n)) return 1;
            std::vector<uint8_t> bytes(n);
            if (!ReadFully(bytes.data(), n)) return 1;
            DWORD done = 0;
            FT_Write(h, bytes.data(), n, &done);
            std::vector<uint8_t> reply(4096);
            FT_Read(h, reply.data(), static_cast<DWORD>(reply.size()), &done);
            reply.resize(done);
            if (!Send(reply)) return 1;
        } else if (command == 'L') {
            for (const vc::Transfer &t : vc::Writes(vc::GetLog(id)))
                if (!Send(t.out)) return 1;
            const uint32_t end = 0xFFFFFFFF;
            const vc::ProtocolErrors errors = vc::GetProtocolErrors(id);
            if (!WriteFully(&end, sizeof end) || !WriteFully(&errors, sizeof errors)) return 1;
        } else {
            return 1;
        }
    }
    FT_Close(h);
    return 0;
}
