// command_file.h - sending a text file of command lines.
#pragma once

#include "command_layer.h"

class QIODevice;

namespace dlgdemo {

// Sends every line of `file` unchanged, in file order, through
// SendCommandLine on channel 0. Lines end with LF or CR LF (the end is not
// sent); the last line needs no end; an empty line is sent as an empty line.
// Results are not looked at and nothing is repeated. A read error ends the
// file early.
void SendCommandFile(QIODevice &file, CommandLayer &layer);

}  // namespace dlgdemo
