// The options of the verbs, parsed from one table as getopt_long does:
// each verb names the options it takes; long and short forms alike, a long
// name by any unambiguous beginning, `--opt=VALUE`, `--opt VALUE`, `-xVALUE`
// and `-x VALUE`; options may stand before, between and after the operands.
// `--` ends the options, and a word that starts with - and a digit (a
// value such as -5000) is an operand, never an option.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::console {

// Options a verb can take (bits of Verb::options).
enum OptionBit : unsigned {
    kOptDevice = 1u << 0,         // -d, --device DEVICE
    kOptChannel = 1u << 1,        // -c, --channel 0|1
    kOptInterval = 1u << 2,       // -i, --interval MS
    kOptCsv = 1u << 3,            // --csv
    kOptCount = 1u << 4,          // -n, --count N
    kOptMask = 1u << 5,           // -m, --mask M
    kOptTimeout = 1u << 6,        // -t, --timeout S
    kOptTrace = 1u << 7,          // --trace
    kOptControllers = 1u << 8,    // --controllers N
    kOptState = 1u << 9,          // --state FILE
    kOptSocket = 1u << 10,        // --socket PATH
    kOptLog = 1u << 11,           // --log FILE.csv
    kOptOutput = 1u << 12,        // -o, --output FILE
    kOptWindow = 1u << 13,        // --from S, --to S
    kOptAxes = 1u << 14,          // --axes LIST
    kOptLong = 1u << 15,          // -l, --long
    kOptBridgeTiming = 1u << 16,  // --bridge-timing
};

struct Options {
    std::string device;  // empty: the first device
    int channel = 0;
    bool channelGiven = false;
    int intervalMs = 200;
    bool csv = false;
    long count = 0;  // 0: no limit
    bool maskGiven = false;
    unsigned long long mask = 0;
    double timeoutS = 30.0;
    bool trace = false;
    int controllers = 1;
    std::string state;
    std::string socket;
    std::string log;
    bool bridgeTiming = false;
    std::string output;
    bool fromGiven = false, toGiven = false;
    double from = 0, to = 0;
    std::vector<int> axes;
    bool longForm = false;
    bool help = false;
    std::vector<std::string> operands;
};

// Parses `words` (the words after the verb) for verb `verb`, which takes the
// options in `allowed`. False, with a message on `err`, for a bad word.
bool ParseOptions(const std::string &verb, unsigned allowed, const std::vector<std::string> &words, Options &options,
                  std::ostream &err);

// The help lines of the options in `allowed`, for the verbs' help texts.
std::string OptionHelp(unsigned allowed);

}  // namespace velmo::console
