// Searching the controllers and connecting one by its list entry.
//
// An entry is the device's description followed by its index in brackets,
// "ABC[0]". The index is read from the last bracket pair, so descriptions
// that contain brackets themselves still connect.
#pragma once

#include "session.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace formdemo {

// The entries of the device list after a search (never empty).
QStringList SearchDevices(Session &session);

struct DeviceEntry {
    int index = 0;
    QString description;
};
std::optional<DeviceEntry> ParseDeviceEntry(const QString &entry);

// Connects the device of `entry` into session.DeviceHandle; returns the
// message to show, or an empty text on success.
QString ConnectDevice(Session &session, const QString &entry);

}  // namespace formdemo
