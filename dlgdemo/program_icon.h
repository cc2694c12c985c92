// program_icon.h - the program's icon, drawn rather than stored.
#pragma once

#include <QIcon>

namespace dlgdemo {

QIcon ProgramIcon();

}  // namespace dlgdemo
