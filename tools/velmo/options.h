// The options of the verbs, parsed with getopt_long from one table: each
// verb names the options it takes; long and short forms alike, `--opt=VALUE`
// and `--` as usual. Options go before the operands: after the first
// operand a word that looks like an option is refused, never sent as a line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::console {

// Options a verb can take (bits of Verb::options).
enum OptionBit : unsigned {
    kOptDevice = 1u << 0,    // -d, --device DEVICE
    kOptChannel = 1u << 1,   // -c, --channel 0|1
    kOptInterval = 1u << 2,  // -i, --interval MS
    kOptCsv = 1u << 3,       // --csv
    kOptCount = 1u << 4,     // -n, --count N
    kOptMask = 1u << 5,      // -m, --mask M
    kOptTimeout = 1u << 6,   // -t, --timeout S
    kOptTrace = 1u << 7,     // --trace
    kOptRaw = 1u << 8,       // no parsing: the verb reads its words itself
    kOptLong = 1u << 9,      // -l, --long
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
    bool longForm = false;
    bool help = false;
    std::vector<std::string> operands;
};

// Parses `words` (the words after the verb) for verb `verb`, which takes the
// options in `allowed`. False, with a message on `err`, for a bad word.
bool ParseOptions(const std::string &verb, unsigned allowed, const std::vector<std::string> &words, Options &options,
                  std::ostream &err);

// A number as the text language writes it: decimal with an optional minus
// sign, or hexadecimal digits with the suffix h or H. Decimal values run
// from -2^63 to 2^64 - 1 (a 64-bit word read either way), hex values up to
// 16 digits; the library would keep only the low 64 bits of a wider one.
enum class NumberParse { Ok, NotANumber, TooWide };
NumberParse ParseLanguageNumber(const std::string &text, long long &value);

// The help lines of the options in `allowed`, for the verbs' help texts.
std::string OptionHelp(unsigned allowed);

}  // namespace velmo::console
