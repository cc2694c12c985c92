/*
 * Lists the attached controllers as text entries and turns a chosen entry back into an open
 * handle. ConnectDevice parses the entry, asks the driver again for the description at that index
 * and opens the device only if both agree, so an entry left over from an earlier search cannot
 * open a different model at the same index.
 */
#include "device_list.h"

#include "conversions.h"
#include "messages.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace formdemo {
namespace {

constexpr uint32_t kListNumberOnly = 0x80000000u;          // FT_LIST_NUMBER_ONLY
constexpr uint32_t kListDescriptionByIndex = 0x40000002u;  // FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION
constexpr std::size_t kDescriptionBytes = 64;              // what the driver may fill

// The by-index query takes the index itself in the pointer argument, not an address. Widening to
// intptr_t first gives the integer the size of a pointer.
void *IndexArgument(int index) { return reinterpret_cast<void *>(static_cast<intptr_t>(index)); }

// Description of device `index`, or nothing when the call fails. The buffer
// has one byte more than the driver fills, so it always ends in a zero.
std::optional<QString> Description(Session &session, int index) {
    char buffer[kDescriptionBytes + 1] = {};
    if (session.velmo().ListDevices(IndexArgument(index), buffer, kListDescriptionByIndex) != RC_OK)
        return std::nullopt;
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(std::strlen(buffer)));
}

}  // namespace

QStringList SearchDevices(Session &session) {
    QStringList entries;
    uint32_t count = 0;
    if (session.velmo().ListDevices(&count, nullptr, kListNumberOnly) != RC_OK) return {QStringLiteral("搜索失败")};
    for (uint32_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        // A device whose description cannot be read is left out, and the others keep their driver
        // index, so the entries may run [0], [2].
        if (const auto description = Description(session, index))
            entries << *description + u'[' + QString::number(index) + u']';
    }
    if (entries.isEmpty()) entries << QStringLiteral("没有找到设备");
    return entries;
}

std::optional<DeviceEntry> ParseDeviceEntry(const QString &entry) {
    const qsizetype close = entry.lastIndexOf(u']');
    // For "AB[x][3]" the brackets found are at 5 and 7, which gives the description "AB[x]" and
    // the index 3.
    const qsizetype open = close < 0 ? -1 : entry.lastIndexOf(u'[', close);
    if (open < 0) return std::nullopt;
    const double number = std::floor(LeadingNumber(entry.mid(open + 1, close - open - 1)));
    // Tested before the cast, because converting a double outside the range of int is undefined.
    if (!(number >= INT32_MIN && number <= INT32_MAX)) return std::nullopt;
    return DeviceEntry{static_cast<int>(number), entry.left(open)};
}

QString ConnectDevice(Session &session, const QString &entry) {
    const auto parsed = ParseDeviceEntry(entry);
    if (!parsed) return BadDeviceName();
    const auto description = Description(session, parsed->index);
    if (!description) return DeviceNotFound();
    if (*description != parsed->description) return WrongDeviceName();
    FT_HANDLE handle = nullptr;
    if (session.velmo().Open(parsed->index, &handle) != RC_OK) return ConnectFailed();
    session.DeviceHandle = handle;
    return {};
}

}  // namespace formdemo
