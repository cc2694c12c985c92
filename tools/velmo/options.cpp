/*
 * Turns the words after a verb into an Options value, driven by one table that also supplies the
 * help text. ParseOptions narrows the table to the rows whose bit the verb allows, walks the words
 * from left to right and hands each option to Store, which checks the value and writes the field.
 * Words that hold no options are collected as operands, in order. The first bad word ends the
 * parse with a message, and whatever was stored before it stays in the caller's object.
 */
#include "options.h"

#include "velmo/language/checks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <string_view>

namespace velmo::console {
namespace {

// One spelling of an option. Rows may share a bit, as --from and --to share kOptWindow: a verb
// that allows the bit gets both, and Store tells them apart by name.
struct OptionRow {
    unsigned bit;
    const char *name;
    char shortName;  // 0: long only
    bool takesValue;
    const char *help;
};

// The order of the rows is their order in the help. takesValue decides whether the parser uses up
// a following word, so it has to agree with what Store does for that bit.
const OptionRow kOptionRows[] = {
    {kOptDevice, "device", 'd', true,
     "  -d, --device=DEVICE   the device: its index in `velmo list` (digits) or its\n"
     "                        description; default the first device\n"},
    {kOptChannel, "channel", 'c', true, "  -c, --channel=0|1     command channel: 0 (default) or 1\n"},
    {kOptInterval, "interval", 'i', true, "  -i, --interval=MS     time between two samples, in ms (default 200)\n"},
    {kOptCsv, "csv", 0, false, "      --csv             one comma-separated row per sample, also on a terminal\n"},
    {kOptCount, "count", 'n', true, "  -n, --count=N         stop after N samples (default: until Ctrl-C)\n"},
    {kOptMask, "mask", 'm', true,
     "  -m, --mask=M          compare only the bits of M (decimal, or hex such as 8h);\n"
     "                        default all bits of the parameter\n"},
    {kOptTimeout, "timeout", 't', true, "  -t, --timeout=S       give up after S seconds (default 30)\n"},
    {kOptTrace, "trace", 0, false,
     "      --trace           print every USB transfer, decoded, on standard error;\n"
     "                        on a terminal each line starts with the seconds since\n"
     "                        the transfer before it\n"},
    {kOptControllers, "controllers", 0, true,
     "      --controllers=N   how many controllers, 1 to 16 (default 1): serials\n"
     "                        VV000001, VV000002, ...\n"},
    {kOptState, "state", 0, true,
     "      --state=FILE      keep the serial flash and the bridge EEPROM in FILE:\n"
     "                        loaded at the start, saved at the stop and locked\n"
     "                        against a second simulator in between\n"},
    {kOptSocket, "socket", 0, true,
     "      --socket=PATH     where to serve; default $VELMO_SIM, else\n"
     "                        $XDG_RUNTIME_DIR/velmo-sim.sock, else a folder of this\n"
     "                        user's in the temporary folder; on Windows the\n"
     "                        endpoint file (port and key), default\n"
     "                        %LOCALAPPDATA%\\Velmo\\sim.endpoint\n"},
    {kOptLog, "log", 0, true,
     "      --log=FILE.csv    record time, position and velocity of every axis,\n"
     "                        100 times a second (draw it with velmo plot)\n"},
    {kOptBridgeTiming, "bridge-timing", 0, false,
     "      --bridge-timing   pace the replies as a real FT232H-class bridge does:\n"
     "                        each transfer at a 125 us USB microframe, a reply\n"
     "                        shorter than a packet after the 1 ms latency timer\n"},
    {kOptOutput, "output", 'o', true, "  -o, --output=FILE     the SVG file to write; - for standard output\n"},
    {kOptWindow, "from", 0, true, "      --from=S          draw from S seconds on (default the start)\n"},
    {kOptWindow, "to", 0, true, "      --to=S            draw up to S seconds (default the end)\n"},
    {kOptAxes, "axes", 0, true,
     "      --axes=LIST       the axes to draw, such as 0,2 (default every axis that\n"
     "                        moved)\n"},
    {kOptLong, "long", 'l', false,
     "  -l, --long            the reference: each entry's unit and meaning, then the\n"
     "                        common jobs as text command lines\n"},
};

// The whole text has to be one decimal number from `low` to `high`; otherwise `value` is left
// alone. strtol reports overflow through errno but never resets it, hence the 0 beforehand. end ==
// text catches text without digits, and *end catches a tail: "20ms" stops at the m and is refused.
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
    // Written as !(parsed > 0.0) so that NaN, which strtod reads from "nan", is refused as well;
    // infinity fails the upper bound of one day.
    if (errno != 0 || end == text || *end != '\0' || !(parsed > 0.0) || parsed > 86400.0) return false;
    value = parsed;
    return true;
}

// A point in time of a log, in seconds.
bool ParseInstant(const std::string &text, double &value) {
    char *end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // The negated comparison refuses NaN along with anything beyond 1e9 either way. Negative
    // instants pass, unlike in ParseSeconds.
    if (errno != 0 || end == text.c_str() || *end != '\0' || !(std::fabs(parsed) <= 1e9)) return false;
    value = parsed;
    return true;
}

// "0,2,5": axis numbers 0 to 7, each once.
bool ParseAxes(const std::string &text, std::vector<int> &axes) {
    axes.clear();
    // Each step skips a digit and its comma. For "0,2" it reads the 0 at index 0 and the 2 at
    // index 2, where at + 1 equals the size and the list is complete. Empty text and a trailing
    // comma, as in "0,", bring `at` to the size itself, where a std::string yields a NUL, and are
    // refused.
    for (size_t at = 0; at <= text.size(); at += 2) {
        const char digit = text[at];
        if (at == text.size() || digit < '0' || digit > '7' || (at + 1 < text.size() && text[at + 1] != ',') ||
            std::find(axes.begin(), axes.end(), digit - '0') != axes.end())
            return false;
        axes.push_back(digit - '0');
        if (at + 1 == text.size()) return true;
    }
    return false;
}

// A word that holds options: - and a letter, or -- and a name. A word of -
// and a digit is a value such as -5000, and - alone names standard input.
bool HoldsOptions(const std::string &word) {
    // An empty word fails the size test and so counts as an operand. Only a digit right after the
    // - makes a value: "-0.5" is one, while "-.5" is taken for options.
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

// Checks the text for one row and writes the fields that belong to it. Giving an option twice is
// no error: the later value replaces the earlier one, and ParseAxes clears its list first for the
// same effect. Messages use the long name even when the short form was typed.
bool Store(const OptionRow &row, const std::string &text, Options &options, const std::string &verb,
           std::ostream &err) {
    const char *value = text.c_str();
    // Returns false so that a case can print its reason and fail in one statement.
    auto refuse = [&](const char *what) {
        err << "velmo " << verb << ": --" << row.name << ' ' << what << ", not \"" << text << "\"\n";
        return false;
    };
    // Empty text gets here from a word such as `--log=`; an empty field in Options means that the
    // option was not given, so it cannot be stored as a value.
    auto path = [&](std::string &into, const char *what) {
        if (text.empty()) return refuse(what);
        into = text;
        return true;
    };
    long number = 0;
    uint64_t wide = 0;
    switch (row.bit) {
    case kOptDevice:
        if (text.empty()) return refuse("needs a device index or description");
        options.device = text;
        return true;
    case kOptChannel:
        if (text != "0" && text != "1") return refuse("must be 0 or 1");
        options.channel = text[0] - '0';
        // Tells an explicit `--channel=0` from the default, which is also 0.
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
        if (language::ReadNumber(text.c_str(), 64, wide) != language::NumberFit::Fits) {
            return refuse("takes a number such as 8 or 8h");
        }
        options.mask = wide;
        options.maskGiven = true;
        return true;
    case kOptTimeout:
        if (!ParseSeconds(value, options.timeoutS)) return refuse("takes seconds, more than 0 and up to 86400");
        return true;
    case kOptTrace: options.trace = true; return true;
    case kOptControllers:
        if (!ParseLong(value, 1, 16, number)) return refuse("takes 1 to 16");
        options.controllers = static_cast<int>(number);
        return true;
    case kOptState: return path(options.state, "needs a file");
    case kOptSocket: return path(options.socket, "needs a path");
    case kOptLog: return path(options.log, "needs a file");
    case kOptOutput: return path(options.output, "needs a file, or - for standard output");
    case kOptWindow: {
        // Both window options share this case, so the row's name picks the field and its flag. The
        // flags are needed because 0 is a valid instant and also the initial value of both fields.
        const bool from = std::string(row.name) == "from";
        if (!ParseInstant(text, from ? options.from : options.to)) return refuse("takes seconds, such as 12.5");
        (from ? options.fromGiven : options.toGiven) = true;
        return true;
    }
    case kOptAxes:
        if (!ParseAxes(text, options.axes)) return refuse("takes axes 0 to 7 separated by commas, such as 0,2");
        return true;
    case kOptLong: options.longForm = true; return true;
    case kOptBridgeTiming: options.bridgeTiming = true; return true;
    // A row whose bit has no case above ends here without a message, so a new option needs a case
    // as well as a table row.
    default: return false;
    }
}

// The row of a long option by its name or an unambiguous beginning of it;
// null after a message.
const OptionRow *FindLong(const std::string &name, const std::vector<const OptionRow *> &rows,
                          const std::string &program, std::ostream &err) {
    std::vector<const OptionRow *> matches;
    for (const OptionRow *row : rows) {
        // An exact name wins at once, whatever other names begin with it.
        if (name == row->name) return row;
        // substr stops at the end of the row's name, so a word longer than the name cannot match.
        // With both count and controllers allowed, "co" matches the two and is ambiguous, while
        // "cou" finds count alone.
        if (std::string_view(row->name).substr(0, name.size()) == name) matches.push_back(row);
    }
    // Only the rows this verb takes were searched, so a beginning that is ambiguous for one verb
    // can be clear for another.
    if (matches.size() == 1) return matches[0];
    if (matches.empty()) {
        err << program << ": unknown option --" << name << '\n';
    } else {
        err << program << ": option --" << name << " is ambiguous:";
        for (const OptionRow *row : matches) err << " --" << row->name;
        err << '\n';
    }
    return nullptr;
}

}  // namespace

bool ParseOptions(const std::string &verb, unsigned allowed, const std::vector<std::string> &words, Options &options,
                  std::ostream &err) {
    // A bit of 0 can never pass the `allowed` test, so this row is added by hand for each verb,
    // and `take` knows it by that 0.
    static const OptionRow kHelpRow{0, "help", 'h', false, ""};
    std::vector<const OptionRow *> rows;
    for (const OptionRow &row : kOptionRows)
        if ((allowed & row.bit) != 0) rows.push_back(&row);
    rows.push_back(&kHelpRow);

    const std::string program = "velmo " + verb;
    // Stores an option; `value` is null when the word held none, and the
    // next word is then taken for an option that needs one.
    size_t next = 0;
    auto take = [&](const OptionRow &row, const std::string &spelled, const std::string *value) {
        // Comes before the value checks, so even "--help=x" is accepted. The parse goes on
        // afterwards, and a later bad word still fails the call.
        if (row.bit == 0) {
            options.help = true;
            return true;
        }
        if (!row.takesValue) {
            // The pointer is tested, not the text: "--csv=" carries an empty value and is refused
            // like "--csv=1".
            if (value == nullptr) return Store(row, "", options, verb, err);
            err << program << ": " << spelled << " takes no value\n";
            return false;
        }
        if (value == nullptr) {
            if (next == words.size()) {
                err << program << ": " << spelled << " needs a value\n";
                return false;
            }
            // `next` already stands past the option's own word. The word there is taken whatever
            // it looks like, which lets "--from -5" work, but also makes "--output --trace" name a
            // file "--trace".
            value = &words[next++];
        }
        return Store(row, *value, options, verb, err);
    };
    while (next < words.size()) {
        const std::string &word = words[next++];
        if (word == "--") {
            options.operands.insert(options.operands.end(), words.begin() + static_cast<long>(next), words.end());
            break;
        }
        if (!HoldsOptions(word)) {
            options.operands.push_back(word);
        } else if (word[1] == '-') {
            const size_t equals = word.find('=');
            // For "--count=5" the = is at index 7, so the name is the 5 characters from index 2.
            // Only the first = splits the word; a value may hold more of them.
            const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const OptionRow *row = FindLong(name, rows, program, err);
            if (row == nullptr) return false;
            const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
            // Null and empty differ here: "--state" passes null and takes the next word, while
            // "--state=" passes empty text, which Store refuses.
            if (!take(*row, "--" + std::string(row->name), equals == std::string::npos ? nullptr : &value))
                return false;
        } else {
            // A cluster of short options; the first that takes a value takes
            // the rest of the word, or else the next word.
            for (size_t at = 1; at < word.size(); ++at) {
                const auto row = std::find_if(rows.begin(), rows.end(),
                                              [&](const OptionRow *r) { return r->shortName == word[at]; });
                if (row == rows.end()) {
                    err << program << ": unknown option -" << word[at] << '\n';
                    return false;
                }
                const std::string rest = word.substr(at + 1);
                const std::string spelled = std::string("-") + word[at];
                if ((*row)->takesValue) {
                    // In "-n5" the rest is "5". In "-n 5" it is empty, and null sends `take` to
                    // the next word. An = is not skipped in the short form: "-n=5" passes "=5",
                    // which ParseLong refuses. The break then keeps the value's characters from
                    // being read as more options.
                    if (!take(**row, spelled, rest.empty() ? nullptr : &rest)) return false;
                    break;
                }
                if (!take(**row, spelled, nullptr)) return false;
            }
        }
    }
    return true;
}

std::string OptionHelp(unsigned allowed) {
    std::string text;
    for (const OptionRow &row : kOptionRows) {
        if ((allowed & row.bit) != 0) text += row.help;
    }
    // Help has no row in the table, so its line is added here, after those of the verb's own
    // options.
    text += "  -h, --help            this help\n";
    return text;
}

}  // namespace velmo::console
