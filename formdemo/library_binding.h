// Binding of velmodll by name.
//
// Each export is looked up the first time it is called and stays bound for
// the rest of the process. The library is looked for beside the executable,
// in the library folder of its installation prefix, then on the system's
// search path. A missing library or function stops the
// program with a message that names it.
#pragma once

#include "velmo_table.h"

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

namespace formdemo {

// The table whose entries bind themselves at their first call.
VelmoTable LibraryTable();

// Where the library is looked for, in order: the file beside the executable,
// the library folder of the installation prefix (elsewhere than Windows),
// then the bare name, which the loader resolves on the search path.
QStringList LibraryLocations();
// The same for a program in `programDir`.
QStringList LibraryLocations(const QString &programDir);

// The export `name` from the first location that loads, or null with the
// reason in `error` (which names the missing library or function).
QFunctionPointer FindExport(const QStringList &locations, const char *name, QString *error);

}  // namespace formdemo
