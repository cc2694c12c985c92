// The peer of an emulated bridge channel: a virtual controller running in a
// child process (usb_emu_controller), fed the bytes the host writes.
#pragma once

#include "usb_testbed.h"
#include "velmo_virtual.h"

#include <sys/types.h>

#include <vector>

namespace velmo::usbemu {

class ControllerProcess final : public Peer {
public:
    explicit ControllerProcess(const char *program);
    ~ControllerProcess() override;
    ControllerProcess(const ControllerProcess &) = delete;
    ControllerProcess &operator=(const ControllerProcess &) = delete;

    bool Running() const { return m_pid > 0; }
    void FromHost(const uint8_t *bytes, size_t count, std::vector<uint8_t> &toHost) override;
    // The writes the controller took, as its log has them, and its
    // protocol error counters.
    std::vector<vc::Transfer> Writes(vc::ProtocolErrors &errors);

private:
    bool Put(const void *from, size_t bytes);
    bool Get(void *to, size_t bytes);

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
};

}  // namespace velmo::usbemu
