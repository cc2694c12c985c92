/*
 * Builds a virtual controller from its device info and drives its bus by device time. The
 * constructor cuts the two names before it copies them into the EEPROM record. Advance and CatchUp
 * both have the clock turn time into whole servo ticks, and the bus runs just that many.
 */
#include "controller.h"

#include <algorithm>
#include <cstring>

namespace velmo::vc {

namespace {

// Cuts the text at N - 1 characters to leave room for the terminator: an array of 16 takes at most
// 15.
template <size_t N>
void PutString(char (&to)[N], const std::string &text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

}  // namespace

Controller::Controller(DeviceId id_, const DeviceInfo &info_) : id(id_), info(info_) {
    // Names longer than the list can show are cut, as a bridge's EEPROM would.
    info.description.resize(std::min(info.description.size(), size_t(FT_STRING_MAX - 1)));
    info.serial.resize(std::min(info.serial.size(), sizeof eeprom.SerialNumber - 1));
    eeprom.Signature1 = 0x00000000;
    eeprom.Signature2 = 0xFFFFFFFF;
    eeprom.Version = 1;
    eeprom.VendorId = 0x0403;
    eeprom.ProductId = 0x6001;
    PutString(eeprom.Manufacturer, "Velmo");
    PutString(eeprom.ManufacturerId, "VV");
    PutString(eeprom.Description, info.description);
    PutString(eeprom.SerialNumber, info.serial);
    eeprom.MaxPower = 100;
}

void Controller::Advance(uint64_t micros) { bus.Run(clock.Add(micros)); }

void Controller::CatchUp() { bus.Run(clock.CatchUp()); }

std::optional<hub::InjectedFault> Controller::TakeStatusFault(Call call) {
    StatusFault &f = statusFaults[size_t(call)];
    if (!f.armed.Take()) return std::nullopt;
    return f.fault;
}

}  // namespace velmo::vc
