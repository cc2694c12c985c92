// velmo wait NAME AXIS VALUE
#include "dictionary_view.h"
#include "interrupt.h"
#include "lines.h"
#include "result_text.h"
#include "velmo/language/checks.h"
#include "velmodll.h"
#include "verbs.h"
#include "watch_format.h"

#include <chrono>
#include <cstdio>
#include <ostream>

namespace velmo::console {

// MASK and VALUE are cut to the parameter's width before they are compared, so the condition in
// this text holds for signed parameters too.
const char kWaitHelp[] =
    "Reads NAME on AXIS (0 to 7) on command channel 0 every interval (default\n"
    "200 ms) until (value & MASK) == VALUE, showing the time waited on a\n"
    "terminal. VALUE and MASK are numbers as in the text language: decimal\n"
    "such as -5, or hex with h such as 8h; MASK is by default every bit of the\n"
    "parameter. Exit status 0 when the condition is met, 1 when the time-out\n"
    "(default 30 s) ran out or a read failed, 130 on Ctrl-C.\n"
    "\n"
    "Example: velmo wait status 1 8h --mask 8h   (axis 1 has found its origin)\n";

// Checks every operand first, then reads the parameter in a loop until the masked value matches,
// the time runs out, a read fails or the sleep is interrupted. Usage errors return kExitUsage
// before the device is asked for.
int WaitVerb(Context &context) {
    Streams &io = context.io;
    const Options &options = context.options;
    const std::string &name = options.operands[0];
    const ParamView *param = FindParameter(name);
    if (param == nullptr) {
        const std::string nearest = NearestName(name);
        io.err << "velmo wait: no parameter '" << name << "'"
               << (nearest.empty() ? "" : " (did you mean " + nearest + "?)") << '\n';
        return kExitUsage;
    }
    const std::string &axisText = options.operands[1];
    // Only a single digit passes, so "07" and "10" are refused and the subtraction below always
    // gives 0 to 7.
    if (axisText.size() != 1 || axisText[0] < '0' || axisText[0] > '7') {
        io.err << "velmo wait: axes are 0 to 7, not \"" << axisText << "\"\n";
        return kExitUsage;
    }
    const int axis = axisText[0] - '0';
    const int bits = TypeBits(param->type);
    // Shifting a 64-bit one by 64 is undefined in C++, so that width gets its own branch; 16 bits
    // give 0x10000 - 1 = 0xFFFF.
    const unsigned long long all = bits == 64 ? ~0ULL : (1ULL << bits) - 1;
    uint64_t expectedValue = 0;
    if (language::ReadNumber(options.operands[2].c_str(), bits, expectedValue) != language::NumberFit::Fits) {
        io.err << "velmo wait: \"" << options.operands[2] << "\" is not a value of " << name << ", a "
               << TypeText(param->type) << " parameter\n";
        return kExitUsage;
    }
    const unsigned long long mask = (options.maskGiven ? options.mask : all) & all;
    const unsigned long long expected = expectedValue & all;
    // With VALUE 3h and MASK 1h, 3 & ~1 leaves 2: a masked reading can never show that bit, and
    // the loop would only end by time-out.
    if ((expected & ~mask) != 0) {
        io.err << "velmo wait: VALUE has bits outside the mask, so the condition can never be met\n";
        return kExitUsage;
    }
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;

    const std::string title = param->global ? name : name + "[" + std::to_string(axis) + "]";
    char condition[96];
    std::snprintf(condition, sizeof condition, "%s & 0x%llX == 0x%llX", title.c_str(), mask, expected);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long long value = 0;
    for (;;) {
        // The first read comes before any sleep, so a condition that already holds returns without
        // waiting an interval.
        const int32_t code = ReadParameter(handle, *param, axis, value);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (code != RC_OK) {
            if (io.outTerminal) io.out << '\n';
            io.out << "velmo wait: rd " << name << ' ' << axis << ": error " << ResultText(code) << '\n';
            return kExitFailed;
        }
        // The mask also strips the sign extension of a negative reading: -5 in a 16-bit parameter
        // compares as 0xFFFB. This test stands before the time-out, so a match on a late last read
        // still counts as success.
        if ((static_cast<unsigned long long>(value) & mask) == expected) {
            if (io.outTerminal) io.out << "\r\x1b[K";
            io.out << title << " = " << FormatSample(*param, value) << " after " << FormatSeconds(seconds) << '\n';
            return kExitOk;
        }
        // At least one read is made whatever the time-out. The check runs once per round, so the
        // wait can overrun: with 30 s and a 200 ms interval, a read at 29.9 s sleeps once more and
        // gives up at about 30.1 s.
        if (seconds >= options.timeoutS) {
            if (io.outTerminal) io.out << "\r\x1b[K";
            io.out << "timed out after " << FormatSeconds(seconds) << " waiting for " << condition << ": " << title
                   << " = " << FormatSample(*param, value) << '\n';
            return kExitFailed;
        }
        if (io.outTerminal) {
            io.out << "\rwaiting for " << condition << ": " << FormatSeconds(seconds) << ", now "
                   << FormatSample(*param, value) << "\x1b[K";
            // The progress line has no newline, so it is flushed explicitly to show before the
            // sleep. A failed flush ends the wait.
            if (!FlushOut(io)) return kExitFailed;
        }
        // A false return is taken as the interrupt; the value reported is the one read before the
        // sleep.
        if (!SleepMs(options.intervalMs)) {
            if (io.outTerminal) io.out << '\n';
            io.out << "interrupted after " << FormatSeconds(seconds) << ": " << title << " = "
                   << FormatSample(*param, value) << '\n';
            return kExitInterrupted;
        }
    }
}

}  // namespace velmo::console
