// velmo flash id | erase | write FILE
#include "file_io.h"
#include "flash_writer.h"
#include "input_file.h"
#include "interrupt.h"
#include "result_text.h"
#include "velmodll.h"
#include "verbs.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <thread>

namespace velmo::console {
namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time does not disturb durations or
// rates.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Reads the signature and names the chip; 0 (with a message) when no known
// chip answers.
uint32_t CheckChip(FT_HANDLE handle, Streams &io) {
    // The code is tested before the signature, since a signature from a failed read means nothing.
    // The callers go on only when the result is not 0, and Write also uses it as the size limit of
    // the image.
    int32_t code = RC_OK;
    const uint8_t signature = VELMO_ReadID25(handle, &code);
    if (code != RC_OK) {
        io.out << "velmo flash: the signature read failed: error " << ResultText(code) << '\n';
        return 0;
    }
    const uint32_t bytes = FlashBytesOfSignature(signature);
    char text[128];
    if (bytes == 0) {
        std::snprintf(text, sizeof text,
                      "velmo flash: signature 0x%02X is no 25-series flash this console knows (no chip?)\n", signature);
    } else {
        // The divisor is 131072, the bytes in one Mbit. Signature 0x14 gives 1 << 21 = 2097152
        // bytes, shown as 16 Mbit.
        std::snprintf(text, sizeof text, "flash signature 0x%02X: %u bytes (%u Mbit)\n", signature, bytes,
                      bytes / (1024 * 1024 / 8));
    }
    io.out << text;
    return bytes;
}

// The chip erase, on a thread of its own so that a terminal shows the time
// it takes (it can last many seconds on a real chip).
int32_t Erase(FT_HANDLE handle, Streams &io) {
    const Clock::time_point start = Clock::now();
    // Only this flag is shared while both threads run. The thread stores `code` before it sets the
    // flag, and `code` is read here only after the join.
    std::atomic<bool> done{false};
    int32_t code = RC_OK;
    std::thread eraser([&] {
        code = VELMO_EraseChip(handle);
        done = true;
    });
    // The flag is polled every 100 ms, so the time shown can be up to about that much too long.
    // Ctrl-C is not looked at here: the erase runs to its end and the callers test for the
    // interrupt afterwards.
    while (!done) {
        if (io.errTerminal) {
            char text[64];
            std::snprintf(text, sizeof text, "\rerasing the chip: %.1f s\x1b[K", SecondsSince(start));
            io.err << text << std::flush;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Needed even though the flag is set: destroying a thread that was not joined ends the
    // process.
    eraser.join();
    // Wipes the running time, which was written without a line feed, before the result goes to the
    // other stream.
    if (io.errTerminal) io.err << "\r\x1b[K" << std::flush;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", SecondsSince(start));
    if (code != RC_OK) {
        io.out << "velmo flash: the chip erase failed after " << text << ": error " << ResultText(code) << '\n';
    } else {
        io.out << "erased in " << text << '\n';
    }
    return code;
}

// The progress bar on a terminal: percent, bytes, rate and time left.
class TerminalProgress : public FlashProgress {
public:
    explicit TerminalProgress(Streams &io) : m_io(io) {}
    // Redraws one line in place. On the first call `done` is 0, so the rate is 0 and the time left
    // stays at its dashes.
    void Page(size_t, size_t, size_t done, size_t total) override {
        if (!m_io.errTerminal) return;
        const double seconds = SecondsSince(m_start);
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
        char bar[21];
        // Each of the 20 cells stands for 5 percent: at 52 percent, 52 / 5 = 10 cells are filled
        // and 10 are dashes.
        for (int i = 0; i < 20; ++i) bar[i] = i < percent / 5 ? '#' : '-';
        bar[20] = '\0';
        char left[32] = "--:--";
        if (rate > 0) {
            // Rounded to the nearest second: 300 KiB left at 4 KiB/s is 75 s, printed as 1:15.
            const long secondsLeft = static_cast<long>(static_cast<double>(total - done) / rate + 0.5);
            std::snprintf(left, sizeof left, "%ld:%02ld", secondsLeft / 60, secondsLeft % 60);
        }
        char text[160];
        std::snprintf(text, sizeof text, "\r[%s] %3d%%  %zu/%zu bytes  %.1f KiB/s  %s left\x1b[K", bar, percent, done,
                      total, rate / 1024, left);
        m_io.err << text << std::flush;
    }
    // Page leaves the cursor on the bar's line, so this must come before any other message.
    void End() {
        if (m_io.errTerminal) m_io.err << '\n';
    }
    double Seconds() const { return SecondsSince(m_start); }

private:
    Streams &m_io;
    // The clock starts when the object is made, so it has to be made after the erase if the rate
    // is to cover the writing alone.
    Clock::time_point m_start = Clock::now();
};

// Reads at most `limit` + 1 bytes: enough to know a file is too large.
bool ReadImage(const InputFile &input, size_t limit, std::vector<uint8_t> &image, std::ostream &err) {
    // Pieces are appended whole, so the image can pass `limit` by up to one buffer; the caller
    // only needs to see that it is larger. At exactly `limit` bytes the loop reads once more,
    // which tells a file that just fits from one that is too large.
    uint8_t buffer[65536];
    while (image.size() <= limit) {
        size_t got = 0;
        int error = 0;
        const ReadOutcome outcome = ReadSome(input.fd(), buffer, sizeof buffer, got, error);
        if (outcome == ReadOutcome::End) return true;
        if (outcome == ReadOutcome::Interrupted) {
            err << "velmo flash: interrupted while reading " << input.name() << "; nothing was erased or written\n";
            return false;
        }
        if (outcome == ReadOutcome::Error) {
            err << "velmo flash: cannot read " << input.name() << ": " << std::strerror(error) << '\n';
            return false;
        }
        image.insert(image.end(), buffer, buffer + got);
    }
    return true;
}

// Everything that can refuse the write comes before the erase: opening the file, the device, the
// signature, reading the whole image and its size. Once Erase has started, the old contents are
// lost, so a new check belongs above it.
int Write(Context &context, const std::string &path) {
    Streams &io = context.io;
    InputFile input("flash", path, io.inFd, io.err);
    if (input.fd() < 0) return kExitFailed;
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;
    const uint32_t chipBytes = CheckChip(handle, io);
    if (chipBytes == 0) return kExitFailed;
    std::vector<uint8_t> image;
    if (!ReadImage(input, chipBytes, image, io.err)) return Interrupted() ? kExitInterrupted : kExitFailed;
    if (image.size() > chipBytes) {
        io.err << "velmo flash: " << input.name() << " is larger than the chip's " << chipBytes
               << " bytes; nothing was erased or written\n";
        return kExitFailed;
    }
    // An empty image would pass the size check, and the chip would be erased with nothing to
    // write.
    if (image.empty()) {
        io.err << "velmo flash: " << input.name() << " is empty; nothing was erased or written\n";
        return kExitFailed;
    }
    if (Erase(handle, io) != RC_OK) return kExitFailed;
    if (Interrupted()) {
        io.out << "velmo flash: interrupted after the erase; nothing was written\n";
        return kExitInterrupted;
    }
    // Made only now, so that its time and rate leave out the erase.
    TerminalProgress progress(io);
    const FlashResult result = ProgramImage(handle, image, progress);
    progress.End();
    // Tested before the code, because an interrupted write comes back with RC_OK and would
    // otherwise be reported as complete.
    if (result.interrupted) {
        // Pages are rounded up: 1000 bytes are (1000 + 255) / 256 = 4 pages.
        io.out << "velmo flash: interrupted after " << result.pagesWritten << " of "
               << (image.size() + kFlashPageBytes - 1) / kFlashPageBytes << " pages; the rest of the chip is erased\n";
        return kExitInterrupted;
    }
    if (result.code != RC_OK) {
        char where[64];
        // The address is where the failed page begins: page 3 is 3 * 256 = 768, printed as
        // 0x000300.
        std::snprintf(where, sizeof where, "page %zu (address 0x%06zX)", result.failedPage,
                      result.failedPage * kFlashPageBytes);
        io.out << "velmo flash: " << where << " failed: error " << ResultText(result.code)
               << "; the pages before it are written, the rest of the chip is erased\n";
        return kExitFailed;
    }
    const double seconds = progress.Seconds();
    char text[128];
    std::snprintf(text, sizeof text, "wrote %zu bytes in %zu pages in %.1f s (%.1f KiB/s)\n", image.size(),
                  (image.size() + kFlashPageBytes - 1) / kFlashPageBytes, seconds,
                  seconds > 0 ? static_cast<double>(image.size()) / seconds / 1024 : 0.0);
    io.out << text;
    return kExitOk;
}

}  // namespace

const char kFlashHelp[] =
    "Works on the controller's serial flash (a 25-series SPI flash):\n"
    "  id          read the chip's signature and name its size\n"
    "  erase       check the signature, then erase the whole chip, showing the\n"
    "              time it takes on a terminal\n"
    "  write FILE  check the signature, refuse a FILE larger than the chip,\n"
    "              erase the chip, then program FILE from address 0 page by\n"
    "              page (256 bytes), with a progress bar on a terminal\n"
    "              (percent, bytes, rate, time left); - reads standard input\n"
    "The first failing page ends the write with exit status 1, named with its\n"
    "number and address. Ctrl-C during the erase stops after it, during the\n"
    "write before the next page (exit status 130). The library offers no flash read: what is written is\n"
    "not read back and compared.\n";

// The first operand is read without a test, so the verb's table row must demand at least one. Each
// action is matched together with its operand count; `id` with a file, or `write` without one,
// falls through to the usage message.
int FlashVerb(Context &context) {
    const std::vector<std::string> &operands = context.options.operands;
    const std::string &action = operands[0];
    if ((action == "id" || action == "erase") && operands.size() == 1) {
        FT_HANDLE handle = context.Device();
        if (handle == nullptr) return kExitFailed;
        if (CheckChip(handle, context.io) == 0) return kExitFailed;
        if (action == "id") return kExitOk;
        if (Erase(handle, context.io) != RC_OK) return kExitFailed;
        // The erase has finished by now, but a Ctrl-C during it still gives exit status 130.
        return Interrupted() ? kExitInterrupted : kExitOk;
    }
    if (action == "write" && operands.size() == 2) return Write(context, operands[1]);
    context.io.err << "velmo flash: give id, erase, or write FILE\nTry `velmo flash --help`.\n";
    return kExitUsage;
}

}  // namespace velmo::console
