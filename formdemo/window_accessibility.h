// How assistive technology sees the program's own top-level windows.
#pragma once

namespace formdemo {

// A top-level window made of a bare widget (the main and teach windows)
// would read as a plain client area, a "filler", to a screen reader; from
// the first call on, every such window of the program reads as a window
// named by its caption. Later calls do nothing.
void ExposeBareWindows();

}  // namespace formdemo
