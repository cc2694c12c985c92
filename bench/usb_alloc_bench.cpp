// Heap allocations per SetParam and GetParam on the real-bridge path, over
// an emulated FT232H bridge whose far side is a virtual controller in
// another process, beside the same accesses on an in-process virtual
// controller with its log off (the base: the driver layer's own floor).
// The count is the whole process's, so it includes what the emulated usbfs
// allocates for each ioctl; libusb's own part is its usbfs URB array, one
// per transfer submitted.
//   LD_PRELOAD=libumockdev-preload.so.0 usb_alloc_bench
#include "controller_process.h"
#include "accesses.h"
#include "probes.h"
#include "usb_testbed.h"

#include "velmo_virtual.h"
#include "velmodll.h"

#include <cstdio>

namespace velmo::bench {
namespace {

void Print(const char *backend, FT_HANDLE handle) {
    std::printf("  %-40s %9.2f %9.2f\n", backend, AllocationsPerAccess(handle, Write16, 500),
                AllocationsPerAccess(handle, Read16, 500));
}

}  // namespace
}  // namespace velmo::bench

int main() {
    using namespace velmo;
    using namespace velmo::bench;
    for (vc::DeviceId id : vc::Controllers()) vc::RemoveController(id);
    const vc::DeviceId local = vc::AddController({"Velmo Virtual Controller", "VL000001", 0x0201});
    vc::SetClockMode(local, vc::ClockMode::Manual);
    vc::SetLogCapacity(local, 0);

    usbemu::ControllerProcess controller(USB_EMU_CONTROLLER);
    usbemu::Bridge &bridge = usbemu::Testbed().Plug(usbemu::BridgeDescription{});
    bridge.SetPeer(0, &controller);
    FT_HANDLE viaBridge = nullptr, inProcess = nullptr;
    if (!controller.Running() ||
        VELMO_OpenEx(const_cast<char *>("EMU00001"), FT_OPEN_BY_SERIAL_NUMBER, &viaBridge) != RC_OK ||
        VELMO_OpenEx(const_cast<char *>("VL000001"), FT_OPEN_BY_SERIAL_NUMBER, &inProcess) != RC_OK) {
        std::fprintf(stderr, "usb_alloc_bench: no emulated bridge (run under LD_PRELOAD=libumockdev-preload.so.0)\n");
        return 1;
    }
    VELMO_SetTimeouts(viaBridge, 0, 1000);

    std::printf("heap allocations per access              SetParam  GetParam\n");
    Print("in-process controller, log off (base)", inProcess);
    Print("USB backend, emulated bridge", viaBridge);
    VELMO_Close(viaBridge);
    VELMO_Close(inProcess);
    bridge.SetPeer(0, nullptr);
    return 0;
}
