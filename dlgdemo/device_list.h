// device_list.h - the entries of the controller list and the description
// each one opens.
#pragma once

#include "command_layer.h"

#include <QStringList>

namespace dlgdemo {

// One entry per controller whose description could be read, made of the
// description and its device number: "%s[%d]". Empty when counting fails.
QStringList SearchDevices(CommandLayer &layer);

// The description of an entry: the entry without the bracketed device number
// that SearchDevices appended (the last "[digits]" pair), so that a
// description which itself holds brackets is kept whole.
QString DescriptionOfEntry(const QString &entry);

}  // namespace dlgdemo
