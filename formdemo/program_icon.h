// The program's icon, drawn: three axes of a machine.
#pragma once

#include <QIcon>

namespace formdemo {
QIcon ProgramIcon();
}
