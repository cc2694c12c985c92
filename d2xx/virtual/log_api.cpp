// The control API's transfer log and its decoders.
#include "bus_commands.h"
#include "controller.h"
#include "frame_format.h"

namespace velmo::vc {

// An id that is no longer a controller gives an empty list.
std::vector<Transfer> GetLog(DeviceId id) {
    HeldController c(id);
    return !c ? std::vector<Transfer>{} : c->log.Entries();
}

void ClearLog(DeviceId id) {
    if (HeldController c{id}) c->log.Clear();
}

void SetLogCapacity(DeviceId id, size_t entries) {
    if (HeldController c{id}) c->log.SetCapacity(entries);
}

std::vector<BusCommand> DecodeBusCommands(const std::vector<uint8_t> &bytes) {
    std::vector<BusCommand> commands;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t length = CommandLength(bytes[i]);
        if (length == 0) {  // a byte that starts no command is skipped
            ++i;
            continue;
        }
        // A command cut off by the end of the bytes is left out: one of 3 bytes with only 2 left
        // ends the decoding.
        if (i + length > bytes.size()) break;
        commands.push_back(ParseCommand(bytes.data() + i));
        i += length;
    }
    return commands;
}

std::vector<Transfer> Writes(const std::vector<Transfer> &log) {
    std::vector<Transfer> writes;
    for (const Transfer &t : log)
        if (t.call == Call::Write) writes.push_back(t);
    return writes;
}

// Puts frames together from the logged writes alone, without a controller. The partial words of
// each channel outlive a transfer, so a frame split over several writes is still found. Frames
// with a bad checksum are returned too, marked by checksumGood; one still incomplete at the end of
// the log is not.
std::vector<Frame> DecodeFrames(const std::vector<Transfer> &log) {
    std::vector<Frame> frames;
    std::vector<uint16_t> partial[2];
    for (const Transfer &t : Writes(log)) {
        for (const BusCommand &c : DecodeBusCommands(t.out)) {
            if (c.opcode != CMD_WRITE_WORD && c.opcode != CMD_WRITE_BYTE) continue;
            // The reset register drops frames still coming, as the controller does.
            if (c.address == BUS_RESET && uint8_t(c.value) == kResetValue) {
                for (std::vector<uint16_t> &words : partial) words.clear();
                continue;
            }
            if (c.address != BUS_CHANNEL0 && c.address != BUS_CHANNEL1) continue;
            const int channel = c.address == BUS_CHANNEL1 ? 1 : 0;
            std::vector<uint16_t> &words = partial[channel];
            words.push_back(c.value);
            // The first word is the header and fixes the frame's length.
            if (words.size() < FrameWords(words[0])) continue;

            Frame f;
            f.channel = channel;
            f.kind = KindOf(words[0]);
            f.axis = HeaderAxis(words[0]);
            f.address = HeaderField(words[0]);
            size_t first = 1;
            if (f.kind == FrameKind::Block) {
                // A block frame carries its address in the second word, so its data starts one
                // word later.
                f.address = HeaderField(words[1]);
                first = 2;
            }
            // The last word is the checksum, not data: 5 words with first = 2 give 2 data words.
            f.data.assign(words.begin() + long(first), words.end() - 1);
            f.checksum = words.back();
            f.checksumGood = ChecksumGood(words);
            // Moved only after every other field has been read from it; the clear then makes the
            // vector surely empty for the channel's next frame.
            f.words = std::move(words);
            words.clear();
            frames.push_back(std::move(f));
        }
    }
    return frames;
}

}  // namespace velmo::vc
