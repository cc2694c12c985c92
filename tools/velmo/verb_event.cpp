// velmo event FILE [CHANNEL]
#include "input_file.h"
#include "result_text.h"
#include "velmodll.h"
#include "verbs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace velmo::console {
namespace {

// An event program holds at most 15 instructions: a file this long is no
// program, and reading is bounded.
constexpr size_t kMaxProgramBytes = 65536;

// Counts the transfers the library sends while it lives, through its
// notification pipe, so that a refusal can say whether frames went out.
class SendCounter {
public:
    // The library gets the write end only when the pipe exists; otherwise both descriptors stay at
    // -1, which Sends reports as unknown. Both ends are non-blocking, so a write to a full pipe
    // does not stall and a read from an empty one returns at once.
    SendCounter() {
        if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) == 0) VELMO_SethWnd(VELMO_NOTIFY_FD(m_pipe[1]));
    }
    ~SendCounter() {
        // The library must let go of the descriptor before it is closed, or it could write to a
        // number that the system has since given to another file.
        VELMO_SethWnd(nullptr);
        if (m_pipe[0] >= 0) close(m_pipe[0]);
        if (m_pipe[1] >= 0) close(m_pipe[1]);
    }
    // A copy would close the same two descriptors a second time.
    SendCounter(const SendCounter &) = delete;
    SendCounter &operator=(const SendCounter &) = delete;
    // Sends since the start; -1 when unknown.
    long Sends() {
        if (m_pipe[0] < 0) return -1;
        long sends = 0;
        VELMO_NOTIFY_RECORD record;
        // This object holds the write end open itself, so no end of file comes: the loop ends when
        // the non-blocking read finds the pipe empty. Records of another direction are taken out
        // but not counted.
        while (read(m_pipe[0], &record, sizeof record) == static_cast<ssize_t>(sizeof record)) {
            if (record.direction == VELMO_NOTIFY_SENT) ++sends;
        }
        return sends;
    }

private:
    int m_pipe[2] = {-1, -1};
};

// Reads up to the end of the input and retries a read that a signal interrupted. After a false
// return the reason has been printed and `program` may hold part of the text.
bool ReadProgram(const InputFile &input, std::string &program, std::ostream &err) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(input.fd(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            err << "velmo event: cannot read " << input.name() << ": " << std::strerror(errno) << '\n';
            return false;
        }
        program.append(buffer, static_cast<size_t>(got));
        // Checked after each block, so at most 65536 + 4096 bytes are ever held, even from an
        // input that does not end.
        if (program.size() > kMaxProgramBytes) {
            err << "velmo event: " << input.name() << " is longer than " << kMaxProgramBytes
                << " bytes; an event program holds at most 15 instructions\n";
            return false;
        }
    }
    const size_t nul = program.find('\0');
    if (nul != std::string::npos) {
        err << "velmo event: " << input.name() << " holds a NUL byte at byte " << nul + 1
            << "; the library would read the program only up to there\n";
        return false;
    }
    return true;
}

}  // namespace

const char kEventHelp[] =
    "Compiles the event program in FILE (from EV to ENDEV; line breaks are\n"
    "blanks; - reads standard input) and loads it on command channel CHANNEL\n"
    "or -c (default 0).\n"
    "\n"
    "The library checks the whole program before it sends anything, and a\n"
    "program that breaks the grammar is refused with nothing sent. An\n"
    "operation that its IF or @ prefix does not allow (MUL32H, MUL32A, DIV64,\n"
    "COPY, LOGIC) passes that check and is refused only while the program is\n"
    "loaded: by then frames have gone out, the earlier program of that target\n"
    "is disabled (its enable word is 0) and the instructions before the\n"
    "refused one are written. The console says which of the two happened.\n";

// The channel is settled and the text read and checked before the device is asked for, so a bad
// operand or file costs no device access. A CHANNEL operand wins over -c. Failures up to that
// point exit as usage errors, a refusal by the library as a failed run.
int EventVerb(Context &context) {
    Io &io = context.io;
    const std::vector<std::string> &operands = context.options.operands;
    int channel = context.options.channel;
    if (operands.size() == 2) {
        if (operands[1] != "0" && operands[1] != "1") {
            io.err << "velmo event: the channel must be 0 or 1, not \"" << operands[1] << "\"\n";
            return kExitUsage;
        }
        channel = operands[1][0] - '0';
    }
    InputFile input("event", operands[0], io.inFd, io.err);
    if (input.fd() < 0) return kExitUsage;
    std::string program;
    if (!ReadProgram(input, program, io.err)) return kExitUsage;
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitUsage;

    // Must exist before the load call, because it sees only the transfers made while its pipe is
    // registered.
    SendCounter counter;
    const int32_t code = VELMO_SetEventStr(handle, program.c_str(), channel);
    const long sends = counter.Sends();
    if (code == RC_OK) {
        io.out << input.name() << ": event program loaded on channel " << channel << '\n';
        return kExitOk;
    }
    // One result code covers two cases, told apart by the transfer count: with none sent, the
    // check of the whole program refused it and the controller still holds what it had.
    if (code == RC_BAD_ARGUMENT && sends == 0) {
        io.out << input.name()
               << ": error 7 RC_BAD_ARGUMENT (refused by the check before loading; nothing was sent): the program "
                  "breaks the grammar\n";
    } else if (code == RC_BAD_ARGUMENT) {
        io.out << input.name() << ": error 7 RC_BAD_ARGUMENT (refused while loading, after " << sends
               << " transfers): an operation its IF or @ prefix does not allow; the earlier program is disabled "
                  "(enable word 0)\n";
    } else {
        io.out << input.name() << ": error " << ResultText(code)
               << ": loading stopped; the program may be disabled or incomplete\n";
    }
    return kExitFailed;
}

}  // namespace velmo::console
