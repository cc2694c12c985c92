/*
 * Lists the attached controllers as text entries and recovers a description from an entry.
 */
#include "device_list.h"

namespace dlgdemo {

QStringList SearchDevices(CommandLayer &layer) {
    QStringList entries;
    uint32_t count = 0;
    if (layer.CountDevices(count) != 0) return entries;
    for (uint32_t i = 0; i < count; ++i) {
        std::string description;
        // A device that cannot be described is skipped, so the bracketed number is the device
        // index and may differ from the list position.
        if (layer.DescribeDevice(i, description) == 0)
            entries << QString::fromLocal8Bit(description) + u'[' + QString::number(i) + u']';
    }
    return entries;
}

QString DescriptionOfEntry(const QString &entry) {
    const auto open = entry.lastIndexOf(u'[');
    if (open < 0 || !entry.endsWith(u']') || open + 2 >= entry.size()) return entry;
    for (auto i = open + 1; i < entry.size() - 1; ++i) {
        if (entry[i] < u'0' || entry[i] > u'9') return entry;
    }
    // Only the last pair is cut: "A[1][0]" gives "A[1]".
    return entry.left(open);
}

}  // namespace dlgdemo
