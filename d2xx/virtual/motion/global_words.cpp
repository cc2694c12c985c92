// The words that exist once per controller, whatever axis a frame names.
#include "param_memory.h"

namespace velmo::vc {

namespace {

struct Range {
    int first, last;
};

constexpr Range kGlobalWords[] = {
    {256, 351},  // the global event program's instruction slots
    {479, 489},  // waitfilt … out2equ, and the global program's enable word
    {500, 501},  // emstop, hpause
    {506, 507},  // runtime, xcycle
    {509, 509},  // clkdiv
    {511, 511},  // fwversion
    {560, 561},  // gio, giod
    {628, 629},  // sysclk
    {634, 634},  // naxis
    {704, 705},  // delayus / delayout
};

}  // namespace

bool ParamMemory::IsGlobal(int address) {
    int a = address & (kWords - 1);
    for (const Range &r : kGlobalWords)
        if (a >= r.first && a <= r.last) return true;
    return false;
}

}  // namespace velmo::vc
