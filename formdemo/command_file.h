// Command files: one text command line per line of text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace formdemo {

// Splits the file's bytes into lines. A line ends at a carriage return (a
// line feed right after it is skipped) or at a line feed of its own, so a
// file written with line feeds alone does not reach the library as one line
// whose later commands it would ignore; blank lines count, and text after
// the last line end is the last line.
QStringList CommandFileLines(const QByteArray &bytes);

// The lines of the file, or nothing when it cannot be opened or read.
std::optional<QStringList> ReadCommandFile(const QString &path);

}  // namespace formdemo
