// Frame builders: every frame is its header, its data words and the 16-bit
// sum of all of them, appended word by word to one channel address.
#include "link/frame_builders.h"

#include "link/command_buffer.h"
#include "velmodll.h"

#include <cstring>

namespace velmo {

namespace {

constexpr uint32_t kBlockCountMask = 0x0FFFFFFFu;
// A block's write: header, address word, data words and checksum, five bytes each.
static_assert(5 * (kMaxBlockWords + 3) <= kCommandBufferBytes);

// Appends frame words and keeps their running sum for the checksum.
class FrameWriter {
public:
    FrameWriter(uint16_t channelAddress, uint8_t *buffer, uint32_t &length)
        : m_channel(channelAddress), m_buffer(buffer), m_length(length) {
        m_length = 0;
    }

    void Word(uint32_t word) {
        const auto w = static_cast<uint16_t>(word);
        PutWriteWord(m_channel, w, m_buffer, m_length);
        m_sum = static_cast<uint16_t>(m_sum + w);
    }
    void Checksum() { PutWriteWord(m_channel, m_sum, m_buffer, m_length); }

private:
    uint16_t m_channel;
    uint8_t *m_buffer;
    uint32_t &m_length;
    uint16_t m_sum = 0;
};

// A read request or a trigger: the header, and as checksum the header again.
void BuildHeaderOnly(uint16_t base, uint16_t channelAddress, int axis, int address, uint8_t *buffer, uint32_t &length) {
    FrameWriter frame(channelAddress, buffer, length);
    frame.Word(FrameHeader(base, axis, address));
    frame.Checksum();
}

// Called with the read kinds only; anything else asks for one word.
uint16_t ReadRequestBase(uint32_t access) {
    const AccessFrame *frame = ReadFrameOf(access);
    return frame != nullptr ? frame->headerBase : uint16_t{FRAME_READ16};
}

template <typename T>
T Load(const void *value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

}  // namespace

// The block's end is compared as a count of the addresses left, so that no
// address, however large, wraps round into range.
bool FrameFits(int axis, int address, int blockWords) {
    return axis >= 0 && axis <= kMaxAxis && address >= 0 && address <= kMaxAddress && blockWords >= 1 &&
           blockWords <= kMaxBlockWords && blockWords - 1 <= kMaxAddress - address;
}

bool IsReadAccess(uint32_t access) { return ReadFrameOf(access) != nullptr; }

bool IsBlockAccess(uint32_t access) {
    return (access & ACCESS_BLOCK) != 0 && !IsReadAccess(access) && access != ACCESS_TRIGGER;
}

uint32_t BlockWordCount(uint32_t access) { return access & kBlockCountMask; }

bool WriteFits(int axis, int address, uint32_t access) {
    if (!IsBlockAccess(access)) return FrameFits(axis, address);
    const uint32_t words = BlockWordCount(access);
    return words <= static_cast<uint32_t>(kMaxBlockWords) && FrameFits(axis, address, static_cast<int>(words));
}

uint16_t ReadRequestHeader(uint32_t access, int axis, int address) {
    return FrameHeader(ReadRequestBase(access), axis, address);
}

void BuildWrite16Frame(uint16_t channelAddress, int axis, int address, uint16_t value, uint8_t *buffer,
                       uint32_t &length) {
    FrameWriter frame(channelAddress, buffer, length);
    frame.Word(FrameHeader(FRAME_WRITE16, axis, address));
    frame.Word(value);
    frame.Checksum();
}

void BuildWrite32Frame(uint16_t channelAddress, int axis, int address, uint32_t value, uint8_t *buffer,
                       uint32_t &length) {
    FrameWriter frame(channelAddress, buffer, length);
    frame.Word(FrameHeader(FRAME_WRITE32, axis, address));
    frame.Word(value);
    frame.Word(value >> 16);
    frame.Checksum();
}

// halves[0] holds bits 32-63, halves[1] bits 0-31; the wire takes the least
// significant word first.
void BuildWrite64Frame(uint16_t channelAddress, int axis, int address, const int32_t *halves, uint8_t *buffer,
                       uint32_t &length) {
    const auto low = static_cast<uint32_t>(halves[1]);
    const auto high = static_cast<uint32_t>(halves[0]);
    FrameWriter frame(channelAddress, buffer, length);
    frame.Word(FrameHeader(FRAME_WRITE64, axis, address));
    frame.Word(low);
    frame.Word(low >> 16);
    frame.Word(high);
    frame.Word(high >> 16);
    frame.Checksum();
}

void BuildBlockFrame(uint16_t channelAddress, int axis, int address, const uint16_t *words, int count, uint8_t *buffer,
                     uint32_t &length) {
    FrameWriter frame(channelAddress, buffer, length);
    frame.Word(FrameHeader(FRAME_BLOCK, axis, count - 1));
    frame.Word(kBlockAddressMark + static_cast<uint32_t>(address));
    for (int i = 0; i < count; ++i) frame.Word(words[i]);
    frame.Checksum();
}

void BuildTriggerFrame(uint16_t channelAddress, int axis, int address, uint8_t *buffer, uint32_t &length) {
    BuildHeaderOnly(FRAME_TRIGGER, channelAddress, axis, address, buffer, length);
}

uint32_t BuildWriteFrame(int axis, int address, const void *value, uint32_t access, int32_t *result, int channel) {
    const uint16_t channelAddress = ChannelAddress(channel);
    uint8_t *buffer = CommandBuffer();
    uint32_t length = 0;
    *result = RC_OK;
    switch (access) {
    case ACCESS_16: BuildWrite16Frame(channelAddress, axis, address, Load<uint16_t>(value), buffer, length); break;
    case ACCESS_32: BuildWrite32Frame(channelAddress, axis, address, Load<uint32_t>(value), buffer, length); break;
    case ACCESS_64: {
        int32_t halves[2];
        std::memcpy(halves, value, sizeof halves);
        BuildWrite64Frame(channelAddress, axis, address, halves, buffer, length);
        break;
    }
    case ACCESS_TRIGGER: BuildTriggerFrame(channelAddress, axis, address, buffer, length); break;
    default: {
        const uint32_t count = BlockWordCount(access);
        // Refuses what names no frame, and a block that does not fit.
        if (!IsBlockAccess(access) || !WriteFits(axis, address, access)) {
            *result = RC_BAD_ARGUMENT;
            return 0;
        }
        BuildBlockFrame(channelAddress, axis, address, static_cast<const uint16_t *>(value), static_cast<int>(count),
                        buffer, length);
        break;
    }
    }
    return length;
}

int32_t SendReadRequest(FT_HANDLE handle, int axis, int address, uint32_t access, int channel) {
    const uint16_t channelAddress = ChannelAddress(channel);
    uint8_t *buffer = CommandBuffer();
    uint32_t length = 0;
    BuildHeaderOnly(ReadRequestBase(access), channelAddress, axis, address, buffer, length);
    return SendFrame(handle, buffer, length);
}

}  // namespace velmo
