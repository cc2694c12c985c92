#include "options.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ostream>

namespace velmo::console {
namespace {

struct OptionRow {
    unsigned bit;
    const char *name;
    int shortName;  // a letter, or a code above 255 for long-only options
    bool takesValue;
    const char *help;
};

constexpr int kLongOnly = 256;

const OptionRow kOptionRows[] = {
    {kOptDevice, "device", 'd', true,
     "  -d, --device=DEVICE   the device: its index in `velmo list` (digits) or its\n"
     "                        description; default the first device\n"},
    {kOptChannel, "channel", 'c', true, "  -c, --channel=0|1     command channel: 0 (default) or 1\n"},
    {kOptInterval, "interval", 'i', true, "  -i, --interval=MS     time between two samples, in ms (default 200)\n"},
    {kOptCsv, "csv", kLongOnly + 1, false,
     "      --csv             one comma-separated row per sample, also on a terminal\n"},
    {kOptCount, "count", 'n', true, "  -n, --count=N         stop after N samples (default: until Ctrl-C)\n"},
    {kOptMask, "mask", 'm', true,
     "  -m, --mask=M          compare only the bits of M (decimal, or hex such as 8h);\n"
     "                        default all bits of the parameter\n"},
    {kOptTimeout, "timeout", 't', true, "  -t, --timeout=S       give up after S seconds (default 30)\n"},
    {kOptTrace, "trace", kLongOnly + 2, false,
     "      --trace           print every USB transfer, decoded, on standard error\n"},
    {kOptLong, "long", 'l', false,
     "  -l, --long            the reference: each entry's unit and meaning, then the\n"
     "                        common jobs as text command lines\n"},
};

bool ParseLong(const char *text, long low, long high, long &value) {
    char *end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool ParseSeconds(const char *text, double &value) {
    char *end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !(parsed > 0.0) || parsed > 86400.0) return false;
    value = parsed;
    return true;
}

// A word after the operands that would be an option; a negative number
// (a value such as -5000) is an operand.
bool LooksLikeOption(const std::string &word) {
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

bool Store(const OptionRow &row, const char *value, Options &options, const std::string &verb, std::ostream &err) {
    const std::string text = value != nullptr ? value : "";
    auto refuse = [&](const char *what) {
        err << "velmo " << verb << ": --" << row.name << ' ' << what << ", not \"" << text << "\"\n";
        return false;
    };
    long number = 0;
    long long wide = 0;
    switch (row.bit) {
    case kOptDevice:
        if (text.empty()) return refuse("needs a device index or description");
        options.device = text;
        return true;
    case kOptChannel:
        if (text != "0" && text != "1") return refuse("must be 0 or 1");
        options.channel = text[0] - '0';
        options.channelGiven = true;
        return true;
    case kOptInterval:
        if (!ParseLong(value, 1, 3600000, number)) return refuse("takes milliseconds from 1 to 3600000");
        options.intervalMs = static_cast<int>(number);
        return true;
    case kOptCsv: options.csv = true; return true;
    case kOptCount:
        if (!ParseLong(value, 1, LONG_MAX, number)) return refuse("takes a count of at least 1");
        options.count = number;
        return true;
    case kOptMask:
        if (ParseLanguageNumber(text, wide) != NumberParse::Ok) return refuse("takes a number such as 8 or 8h");
        options.mask = static_cast<unsigned long long>(wide);
        options.maskGiven = true;
        return true;
    case kOptTimeout:
        if (!ParseSeconds(value, options.timeoutS)) return refuse("takes seconds, more than 0 and up to 86400");
        return true;
    case kOptTrace: options.trace = true; return true;
    case kOptLong: options.longForm = true; return true;
    default: return false;
    }
}

}  // namespace

NumberParse ParseLanguageNumber(const std::string &text, long long &value) {
    if (text.empty()) return NumberParse::NotANumber;
    unsigned long long magnitude = 0;
    const char last = text.back();
    if (last == 'h' || last == 'H') {
        if (text.size() < 2) return NumberParse::NotANumber;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            const char c = text[i];
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return NumberParse::NotANumber;
            }
            magnitude = magnitude * 16 + static_cast<unsigned>(digit);
        }
        if (text.find_first_not_of('0') + 1 + 16 < text.size()) return NumberParse::TooWide;
        value = static_cast<long long>(magnitude);
        return NumberParse::Ok;
    }
    const bool negative = text[0] == '-';
    const size_t first = negative ? 1 : 0;
    if (first == text.size()) return NumberParse::NotANumber;
    bool tooWide = false;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return NumberParse::NotANumber;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (ULLONG_MAX - digit) / 10) tooWide = true;
        magnitude = magnitude * 10 + digit;
    }
    if (tooWide || (negative && magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1)) {
        return NumberParse::TooWide;
    }
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return NumberParse::Ok;
}

bool ParseOptions(const std::string &verb, unsigned allowed, const std::vector<std::string> &words, Options &options,
                  std::ostream &err) {
    std::string shortOptions = "+:h";
    std::vector<option> longOptions;
    std::vector<const OptionRow *> rows;
    for (const OptionRow &row : kOptionRows) {
        if ((allowed & row.bit) == 0) continue;
        if (row.shortName < kLongOnly) {
            shortOptions += static_cast<char>(row.shortName);
            if (row.takesValue) shortOptions += ':';
        }
        longOptions.push_back({row.name, row.takesValue ? required_argument : no_argument, nullptr, row.shortName});
        rows.push_back(&row);
    }
    longOptions.push_back({"help", no_argument, nullptr, 'h'});
    longOptions.push_back({nullptr, 0, nullptr, 0});

    const std::string program = "velmo " + verb;
    std::vector<std::string> storage;
    storage.reserve(words.size() + 1);
    storage.push_back(program);
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char *> argv;
    for (std::string &word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    optind = 0;  // a fresh scan: the console parses more than once per process (the shell)
    opterr = 0;
    int code = 0;
    while ((code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr)) != -1) {
        if (code == 'h') {
            options.help = true;
            continue;
        }
        if (code == '?' || code == ':') {
            const std::string word = argv[optind - 1];
            if (code == ':') {
                err << program << ": " << word << " needs a value\n";
            } else if (optopt != 0 && word.rfind("--", 0) != 0) {
                err << program << ": unknown option -" << static_cast<char>(optopt) << '\n';
            } else {
                err << program << ": unknown option " << word << '\n';
            }
            return false;
        }
        for (const OptionRow *row : rows) {
            if (row->shortName == code && !Store(*row, optarg, options, verb, err)) return false;
        }
    }
    const bool afterDoubleDash = optind > 1 && storage[static_cast<size_t>(optind) - 1] == "--";
    for (int i = optind; i < argc; ++i) {
        const std::string &word = storage[static_cast<size_t>(i)];
        if (!afterDoubleDash && i > optind && LooksLikeOption(word)) {
            err << program << ": " << word << " stands after the operands; options go first (or use -- before "
                << "operands that start with -)\n";
            return false;
        }
        options.operands.push_back(word);
    }
    return true;
}

std::string OptionHelp(unsigned allowed) {
    std::string text;
    for (const OptionRow &row : kOptionRows) {
        if ((allowed & row.bit) != 0) text += row.help;
    }
    text += "  -h, --help            this help\n";
    return text;
}

}  // namespace velmo::console
