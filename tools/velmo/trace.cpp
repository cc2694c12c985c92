/*
 * Turns recorded driver calls into readable lines and writes them to a stream while a trace is on.
 * A TraceScope that finds no trace active sets the shared stream, flags and clock and installs
 * Sink. Sink formats a reported call through TraceLines and prints the group of lines under the
 * mutex. For a write, TraceLines adds the decoded frames below the heading and then the remaining
 * bus commands. When the owning scope ends, it removes the sink before it clears the stream.
 */
#include "trace.h"

#include "velmo/protocol/bus.h"
#include "velmo_virtual.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <ostream>

namespace velmo::console {
namespace {

// Calls come from the thread of each device (the flash erase runs on one of
// its own): one line group at a time.
std::mutex g_mutex;
// Null while no trace runs. The stream belongs to the scope's caller and must outlive that scope.
std::ostream *g_stream = nullptr;
// Set by the owning scope and tested by later ones, so that a nested scope leaves the stream, the
// flags and the sink alone.
bool g_active = false;
bool g_stamps = false;
std::chrono::steady_clock::time_point g_last;

// Bytes of a read shown in full; longer replies are cut.
constexpr size_t kShownBytes = 32;

const char *AddressName(uint16_t address) {
    switch (address) {
    case BUS_FLASH_SELECT: return "flash select";
    case BUS_FLASH_DATA: return "flash data";
    case BUS_RESET: return "reset";
    case BUS_CHANNEL0: return "channel 0";
    case BUS_CHANNEL1: return "channel 1";
    case BUS_FIFO_STATUS: return "FIFO status";
    case BUS_FRAME_STATUS: return "frame status";
    default: return "bus";
    }
}

const char *KindName(vc::FrameKind kind) {
    switch (kind) {
    case vc::FrameKind::Write16: return "write16";
    case vc::FrameKind::Write32: return "write32";
    case vc::FrameKind::Write64: return "write64";
    case vc::FrameKind::Block: return "block";
    case vc::FrameKind::Trigger: return "trigger";
    case vc::FrameKind::Read16: return "read16";
    case vc::FrameKind::Read32: return "read32";
    case vc::FrameKind::Read64: return "read64";
    }
    return "frame";
}

std::string Status(FT_STATUS status) { return status == FT_OK ? "FT_OK" : "status " + std::to_string(status); }

// The bus commands of a write that are not frame words: status reads,
// register writes, flash bytes. Repeated commands are counted, and a run of
// stream bytes (a flash page) is one line.
std::string BusLines(const std::vector<uint8_t> &bytes) {
    std::string lines;
    std::string last;
    int repeats = 0;
    std::vector<uint8_t> stream;
    // Writes out what is pending and empties it: a counted command or a stream run, not both,
    // because the loop flushes one before it starts the other. Three equal status reads give one
    // line ending in "(x3)"; 256 stream bytes give one line with the first 32 and "...".
    auto flush = [&] {
        if (repeats > 0) {
            lines += "trace:   " + last + (repeats > 1 ? " (x" + std::to_string(repeats) + ")" : "") + "\n";
        }
        repeats = 0;
        last.clear();
        if (!stream.empty()) {
            std::string line = "trace:   stream " + std::to_string(stream.size()) + " bytes:";
            char byte[4];
            for (size_t i = 0; i < stream.size() && i < kShownBytes; ++i) {
                std::snprintf(byte, sizeof byte, " %02X", stream[i]);
                line += byte;
            }
            lines += line + (stream.size() > kShownBytes ? " ...\n" : "\n");
            stream.clear();
        }
    };
    for (const vc::BusCommand &command : vc::DecodeBusCommands(bytes)) {
        // Word writes to the two channel addresses are left to FrameLines. They are passed over
        // without a flush, so equal commands on either side of them are counted together.
        if (command.opcode == CMD_WRITE_WORD && (command.address == BUS_CHANNEL0 || command.address == BUS_CHANNEL1)) {
            continue;  // shown as frames
        }
        if (command.opcode == CMD_STREAM_BYTE) {
            if (repeats > 0) flush();
            stream.push_back(static_cast<uint8_t>(command.value));
            continue;
        }
        char text[96];
        const char *name = AddressName(command.address);
        switch (command.opcode) {
        case CMD_WRITE_BYTE:
            std::snprintf(text, sizeof text, "write byte %s (%u) = 0x%02X", name, command.address, command.value);
            break;
        case CMD_WRITE_WORD:
            std::snprintf(text, sizeof text, "write word %s (%u) = 0x%04X", name, command.address, command.value);
            break;
        case CMD_READ_BYTE: std::snprintf(text, sizeof text, "read byte %s (%u)", name, command.address); break;
        case CMD_READ_WORD: std::snprintf(text, sizeof text, "read word %s (%u)", name, command.address); break;
        case CMD_READ_DWORD: std::snprintf(text, sizeof text, "read dword %s (%u)", name, command.address); break;
        default: std::snprintf(text, sizeof text, "opcode %u", command.opcode); break;
        }
        // The formatted text is the key for repeats, so a command with another address or value
        // begins a new line. When a stream run is pending it is flushed first, which keeps the
        // lines in bus order.
        if (text == last && stream.empty()) {
            ++repeats;
        } else {
            flush();
            last = text;
            repeats = 1;
        }
    }
    flush();
    return lines;
}

std::string FrameLines(const d2xx::Transfer &transfer) {
    std::string lines;
    // The decoder gets a list of just this call, so no bytes of an earlier write take part in
    // these frames.
    for (const vc::Frame &frame : vc::DecodeFrames({transfer})) {
        char text[160];
        std::snprintf(text, sizeof text, "trace:   frame %s channel %d axis %d address %d", KindName(frame.kind),
                      frame.channel, frame.axis, frame.address);
        std::string line = text;
        if (!frame.data.empty()) {
            line += " data";
            for (size_t i = 0; i < frame.data.size() && i < 8; ++i) {
                std::snprintf(text, sizeof text, " 0x%04X", frame.data[i]);
                line += text;
            }
            // A frame of 20 data words prints the first 8 and then "... (20 words)".
            if (frame.data.size() > 8) line += " ... (" + std::to_string(frame.data.size()) + " words)";
        }
        std::snprintf(text, sizeof text, " checksum 0x%04X %s\n", frame.checksum, frame.checksumGood ? "ok" : "BAD");
        lines += line + text;
    }
    return lines;
}

void Sink(const d2xx::Transfer &transfer, void *) {
    // Formatting happens before the lock is taken, so threads hold each other up only while
    // printing.
    std::string lines = TraceLines(transfer);
    std::lock_guard<std::mutex> lock(g_mutex);
    // A call that was already on its way when the owning scope ended finds null here and prints
    // nothing.
    if (g_stream == nullptr) return;
    if (g_stamps) {
        const auto now = std::chrono::steady_clock::now();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "+%.6f ", std::chrono::duration<double>(now - g_last).count());
        g_last = now;
        // The stamp goes in after the first "trace: " of the group, so the indented lines below
        // the heading carry none.
        lines.insert(std::string("trace: ").size(), stamp);
    }
    *g_stream << lines << std::flush;
}

}  // namespace

std::string TraceLines(const d2xx::Transfer &transfer) {
    std::string head = std::string("trace: ") + d2xx::CallName(transfer.call);
    switch (transfer.call) {
    case d2xx::Call::Write:
        // arg1 is the count asked for and done the count taken, so a short write shows as two
        // different numbers.
        head += " " + std::to_string(transfer.arg1) + " bytes, " + std::to_string(transfer.done) +
                " taken: " + Status(transfer.status) + "\n";
        return head + FrameLines(transfer) + BusLines(transfer.out);
    case d2xx::Call::Read: {
        head += " " + std::to_string(transfer.arg1) + " bytes, " + std::to_string(transfer.done) +
                " read: " + Status(transfer.status);
        char byte[4];
        for (size_t i = 0; i < transfer.in.size() && i < kShownBytes; ++i) {
            std::snprintf(byte, sizeof byte, " %02X", transfer.in[i]);
            head += byte;
        }
        if (transfer.in.size() > kShownBytes) head += " ...";
        return head + "\n";
    }
    case d2xx::Call::Purge:
        return head + " mask " + std::to_string(transfer.arg1) + ": " + Status(transfer.status) + "\n";
    case d2xx::Call::SetTimeouts:
        return head + " " + std::to_string(transfer.arg1) + " ms, " + std::to_string(transfer.arg2) +
               " ms: " + Status(transfer.status) + "\n";
    default: return head + ": " + Status(transfer.status) + "\n";
    }
}

TraceScope::TraceScope(bool on, std::ostream &err, bool stamps) {
    if (!on) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_active) return;
    g_active = true;
    g_stream = &err;
    g_stamps = stamps;
    g_last = std::chrono::steady_clock::now();
    m_owner = true;
    // Installed last, so that the first reported call finds the stream, the stamp setting and the
    // clock ready.
    d2xx::SetTraceSink(Sink, nullptr);
}

TraceScope::~TraceScope() {
    if (!m_owner) return;
    // The sink is taken out first; locking the mutex then waits for a group that is still being
    // printed. After that nothing here refers to the caller's stream.
    d2xx::SetTraceSink(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_stream = nullptr;
    g_active = false;
}

}  // namespace velmo::console
