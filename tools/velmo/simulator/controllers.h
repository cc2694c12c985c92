// The simulator's virtual controllers, made through the control API and
// reached through the FT_* functions of this process, like any host's.
#pragma once

#include "sim/protocol.h"
#include "velmo_virtual.h"

#include <string>
#include <vector>

namespace velmo::simulator {

class Controllers {
public:
    // Replaces every virtual controller of this process by `count` numbered
    // ones: serials VV000001, VV000002, ..., locations 0x0101, 0x0102, ...;
    // their transfer logs off.
    explicit Controllers(int count);

    int Count() const { return int(m_ids.size()); }
    vc::DeviceId Id(int index) const { return m_ids[size_t(index)]; }
    // The serial controller `index` was made with, whatever its EEPROM
    // record has been programmed to since.
    const std::string &Serial(int index) const { return m_serials[size_t(index)]; }
    // The list a client sees, as the FT_* functions listed it at the last
    // Refresh(): listing every time would enumerate the USB bus for each
    // name, while only an EEPROM program changes them.
    const std::vector<sim::ListedController> &List() const { return m_list; }
    void Refresh();
    // Opens controller `index` (0-based) through FT_Open.
    FT_STATUS Open(int index, FT_HANDLE &handle) const;

private:
    // The FT_* device number of controller `index`: the virtual controllers
    // come last in this process's list, after any real bridge.
    int DeviceNumber(int index) const;

    std::vector<vc::DeviceId> m_ids;
    std::vector<std::string> m_serials;
    std::vector<sim::ListedController> m_list;
};

}  // namespace velmo::simulator
