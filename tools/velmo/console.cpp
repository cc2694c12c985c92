// Verbs of the console: list, exec, run, event, help.
#include "console.h"

#include "devices.h"
#include "lines.h"
#include "plot_verb.h"
#include "result_text.h"
#include "sim_verb.h"
#include "velmodll.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace velmo::console {
namespace {

const char kUsage[] =
    "usage: velmo VERB [options] ...\n"
    "\n"
    "  list                                   the devices: index, description, serial\n"
    "  exec [-d DEVICE] [-c CHANNEL] LINE...  send wr, rd, wt and LD lines\n"
    "  run [-d DEVICE] [-c CHANNEL] FILE      send a command file, line by line\n"
    "  event [-d DEVICE] FILE [CHANNEL]       load an event program (EV ... ENDEV)\n"
    "  sim [--controllers N] [--state FILE] [--socket PATH] [--log FILE.csv]\n"
    "                                         run the simulator's virtual controllers\n"
    "  plot FILE.csv -o FILE.svg              draw a simulator motion log\n"
    "  help [VERB]                            this text, or the help of one verb\n"
    "\n"
    "Exit status: 0 when everything succeeded, 1 when a line or program failed,\n"
    "2 for a bad command line, a device that cannot be opened or a file that\n"
    "cannot be read. `velmo VERB --help` explains each verb.\n";

const char kListHelp[] =
    "usage: velmo list\n"
    "\n"
    "Prints the devices the driver lists, one a line: index, description and\n"
    "serial number. The index or the description chooses a device for the other\n"
    "verbs (-d).\n";

const char kDeviceHelp[] = "  -d DEVICE    device index (digits) or description; default the first device\n";

const char kExecHelp[] =
    "usage: velmo exec [-d DEVICE] [-c CHANNEL] LINE...\n"
    "\n"
    "Sends each LINE (one shell word each, so quote it) through the library:\n"
    "  wr NAME VALUE [AXIS]   write a parameter (VALUE: 100, -5, 1Fh or &NAME)\n"
    "  rd NAME [AXIS]         read a parameter; prints it in decimal and hex\n"
    "  wt NAME [AXIS]         trigger, always on command channel 1\n"
    "  LD NAME COUNT VALUE... [AXIS]   load a run of parameters in one block\n"
    "Every line is sent, also after a failure; each failure prints its result\n"
    "code, the code's name and what it means.\n"
    "\n"
    "  -c CHANNEL   command channel flag: 0 (default) or 1\n";

const char kRunHelp[] =
    "usage: velmo run [-d DEVICE] [-c CHANNEL] FILE\n"
    "\n"
    "Sends a command file line by line, as exec does with its lines. Lines that\n"
    "hold only blanks, and lines whose first non-blank character is #, are\n"
    "skipped. Each failure is printed with FILE:LINE.\n"
    "\n"
    "  -c CHANNEL   command channel flag: 0 (default) or 1\n";

const char kEventHelp[] =
    "usage: velmo event [-d DEVICE] FILE [CHANNEL]\n"
    "\n"
    "Compiles the event program in FILE (from EV to ENDEV; line breaks are\n"
    "blanks) and loads it on command channel CHANNEL (default 0). The whole\n"
    "program is checked before its first frame is sent.\n";

struct Options {
    std::string device;
    int channel = 0;
    std::vector<std::string> operands;
};

bool IsHelp(const std::string &word) { return word == "--help" || word == "-h"; }

bool ParseChannel(const std::string &text, int &channel) {
    if (text == "0" || text == "1") {
        channel = text[0] - '0';
        return true;
    }
    return false;
}

// Reads -d and (when allowed) -c; the other words are operands.
bool ParseOptions(const std::vector<std::string> &args, bool channelOption, Options &options, std::ostream &err) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (word == "-d" || (word == "-c" && channelOption)) {
            if (i + 1 == args.size()) {
                err << "velmo: " << word << " needs a value\n";
                return false;
            }
            const std::string &value = args[++i];
            if (word == "-d") {
                options.device = value;
            } else if (!ParseChannel(value, options.channel)) {
                err << "velmo: the channel must be 0 or 1, not \"" << value << "\"\n";
                return false;
            }
        } else if (word.size() > 1 && word[0] == '-' && options.operands.empty()) {
            err << "velmo: unknown option " << word << '\n';
            return false;
        } else {
            options.operands.push_back(word);
        }
    }
    return true;
}

// The device of the options, opened for the length of one verb.
class Device {
public:
    Device(const std::string &choice, std::ostream &err) : m_handle(OpenDevice(choice, err)) {}
    ~Device() {
        if (m_handle != nullptr) VELMO_Close(m_handle);
    }
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;
    FT_HANDLE handle() const { return m_handle; }

private:
    FT_HANDLE m_handle;
};

bool ReadFile(const std::string &path, std::string &text, std::ostream &err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "velmo: cannot open " << path << '\n';
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

int List(const std::vector<std::string> &, std::ostream &out, std::ostream &err) {
    std::vector<DeviceEntry> devices;
    if (!ListDevices(devices, err)) {
        return kExitUsage;
    }
    if (devices.empty()) {
        out << "no devices\n";
    }
    for (const DeviceEntry &device : devices) {
        out << device.index << "  " << device.description << "  " << device.serial << '\n';
    }
    return kExitOk;
}

int Exec(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Options options;
    if (!ParseOptions(args, true, options, err)) return kExitUsage;
    if (options.operands.empty()) {
        err << "velmo exec: no line given\n" << kExecHelp;
        return kExitUsage;
    }
    Device device(options.device, err);
    if (device.handle() == nullptr) return kExitUsage;
    int status = kExitOk;
    for (const std::string &line : options.operands) {
        const LineOutcome outcome = ExecuteLine(device.handle(), line, options.channel);
        out << line << "  " << outcome.report << '\n';
        if (outcome.code != RC_OK) status = kExitFailed;
    }
    return status;
}

int RunFile(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Options options;
    if (!ParseOptions(args, true, options, err)) return kExitUsage;
    if (options.operands.size() != 1) {
        err << "velmo run: give one command file\n" << kRunHelp;
        return kExitUsage;
    }
    const std::string &path = options.operands[0];
    std::string text;
    if (!ReadFile(path, text, err)) return kExitUsage;
    Device device(options.device, err);
    if (device.handle() == nullptr) return kExitUsage;
    std::istringstream lines(text);
    std::string line;
    int number = 0, sent = 0, failed = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsBlankOrComment(line)) continue;
        ++sent;
        const LineOutcome outcome = ExecuteLine(device.handle(), line, options.channel);
        if (outcome.code == RC_OK) {
            out << number << ": " << line << "  " << outcome.report << '\n';
        } else {
            ++failed;
            out << path << ':' << number << ": " << line << "  " << outcome.report << '\n';
        }
    }
    out << sent << " lines sent, " << failed << " failed\n";
    return failed == 0 ? kExitOk : kExitFailed;
}

int Event(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Options options;
    if (!ParseOptions(args, false, options, err)) return kExitUsage;
    if (options.operands.empty() || options.operands.size() > 2 ||
        (options.operands.size() == 2 && !ParseChannel(options.operands[1], options.channel))) {
        err << "velmo event: give the program file and optionally the channel 0 or 1\n" << kEventHelp;
        return kExitUsage;
    }
    std::string program;
    if (!ReadFile(options.operands[0], program, err)) return kExitUsage;
    Device device(options.device, err);
    if (device.handle() == nullptr) return kExitUsage;
    const int32_t code = VELMO_SetEventStr(device.handle(), program.c_str(), options.channel);
    if (code == RC_OK) {
        out << options.operands[0] << ": event program loaded on channel " << options.channel << '\n';
        return kExitOk;
    }
    out << options.operands[0] << ": error " << ResultText(code) << '\n';
    return kExitFailed;
}

struct VerbEntry {
    const char *name;
    const char *help;
    bool choosesDevice;  // takes -d
    int (*run)(const std::vector<std::string> &, std::ostream &, std::ostream &);
};

const VerbEntry kVerbs[] = {
    {"list", kListHelp, false, List},
    {"exec", kExecHelp, true, Exec},
    {"run", kRunHelp, true, RunFile},
    {"event", kEventHelp, true, Event},
    {"sim", simulator::kSimHelp, false, simulator::RunSim},
    {"plot", plot::kPlotHelp, false, plot::RunPlot},
};

const VerbEntry *FindVerb(const std::string &name) {
    for (const VerbEntry &verb : kVerbs) {
        if (name == verb.name) return &verb;
    }
    return nullptr;
}

}  // namespace

int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    if (args.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    if (IsHelp(args[0]) || args[0] == "help") {
        const VerbEntry *verb = args.size() > 1 ? FindVerb(args[1]) : nullptr;
        if (verb == nullptr) {
            out << kUsage;
        } else {
            out << verb->help << (verb->choosesDevice ? kDeviceHelp : "");
        }
        return kExitOk;
    }
    const VerbEntry *verb = FindVerb(args[0]);
    if (verb == nullptr) {
        err << "velmo: unknown verb \"" << args[0] << "\"\n" << kUsage;
        return kExitUsage;
    }
    for (size_t i = 1; i < args.size(); ++i) {
        if (IsHelp(args[i])) {
            out << verb->help << (verb->choosesDevice ? kDeviceHelp : "");
            return kExitOk;
        }
    }
    return verb->run(args, out, err);
}

}  // namespace velmo::console
