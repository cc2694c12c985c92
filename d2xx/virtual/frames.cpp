// Frames of the bus model: assembling words into frames, checking them,
// executing them and running channel 1's queue.
#include "bus_model.h"
#include "frame_format.h"

namespace velmo::vc {

// Collects words until the count that the first word's header gives is reached, then checks the
// sum. A good frame runs at once on channel 0 but waits its turn in the queue on channel 1.
void BusModel::PushWord(int channel, uint16_t word) {
    Channel &c = m_channels[channel];
    // The word is lost but the partial frame stays, so the next word accepted takes the lost one's
    // place in it.
    if (c.CdWords() >= kFifoWords) {
        ++m_errors.cdOverflow;
        return;
    }
    if (c.partial.empty()) {
        c.expected = FrameWords(word);
        c.wsNotSame = true;
    }
    c.partial.push_back(word);
    if (c.partial.size() < c.expected) return;

    std::vector<uint16_t> &frame = m_frame;
    // Swapping hands the old frame's storage to the next partial frame instead of allocating anew.
    frame.swap(c.partial);
    c.partial.clear();
    if (!ChecksumGood(frame)) {
        // Rejected: the flag stays set until a good frame comes.
        ++m_errors.badChecksum;
        return;
    }
    c.wsNotSame = false;
    if (channel == 0) {
        ExecuteFrame(0, frame);
    } else {
        c.queuedWords += frame.size();
        // The queue needs its own copy, because m_frame is reused for the next frame.
        c.queue.push_back({frame});
    }
    // Needed after channel 0 frames too: what they write may end the wait at the head of channel
    // 1's queue.
    RunQueue();
}

void BusModel::ExecuteFrame(int channel, const std::vector<uint16_t> &words) {
    const uint16_t header = words[0];
    const FrameKind kind = KindOf(header);
    const int axis = HeaderAxis(header);
    int address = HeaderField(header);
    size_t first = 1;  // index of the first data word
    switch (kind) {
    case FrameKind::Trigger: m_machine.Triggered(axis, address); return;
    case FrameKind::Read16:
    case FrameKind::Read32:
    case FrameKind::Read64: Reply(channel, header); return;
    case FrameKind::Block:
        address = HeaderField(words[1]);
        first = 2;
        break;
    default: break;
    }
    // Leaves out the checksum and the words before the data: 4 words with first = 1 hold 2 data
    // words.
    const size_t count = words.size() - 1 - first;
    for (size_t i = 0; i < count; ++i) m_memory.Set(axis, address + int(i), words[first + i]);
    if (m_machine.Written(axis, address, int(count))) ClearQueue();
}

// The sum starts from the request's header, which is not itself sent back: data words 5 and 7 are
// followed by header + 12, cut to 16 bits.
void BusModel::Reply(int channel, uint16_t header) {
    if (m_faults.dropReplies.Take()) return;
    const int axis = HeaderAxis(header);
    const int address = HeaderField(header);
    uint16_t sum = header;
    for (int i = 0; i < ShapeOf(header).replyWords; ++i) {
        const uint16_t w = m_memory.Get(axis, (address + i) & (ParamMemory::kWords - 1));
        sum = uint16_t(sum + w);
        PushRb(channel, w);
    }
    if (m_faults.corruptChecksum.Take()) sum = uint16_t(sum + 1);
    PushRb(channel, sum);
}

void BusModel::PushRb(int channel, uint16_t word) {
    auto &rb = m_channels[channel].rb;
    // When the buffer is full the new word is dropped and those already waiting stay.
    if (rb.size() >= kFifoWords) {
        ++m_errors.rbOverflow;
        return;
    }
    rb.push_back(word);
}

void BusModel::RunQueue() {
    // A frame executed from the queue may write words that end a wait;
    // the loop below picks that up, so it is never entered twice.
    if (m_runningQueue) return;
    m_runningQueue = true;
    Channel &c = m_channels[1];
    while (!c.queue.empty()) {
        QueuedFrame &head = c.queue.front();
        const uint16_t header = head.words[0];
        if (KindOf(header) == FrameKind::Trigger) {
            // A trigger that holds stays at the head and is met again on later runs; the flag lets
            // it start its action only once.
            if (!head.triggered) {
                head.triggered = true;
                m_machine.Triggered(HeaderAxis(header), HeaderField(header));
            }
            if (m_machine.Holds(HeaderAxis(header), HeaderField(header))) break;
            c.queuedWords -= head.words.size();
            c.queue.pop_front();
            continue;
        }
        // Taken off and uncounted before it runs, since executing it may call ClearQueue, which
        // would destroy the head in use and zero the word count.
        QueuedFrame frame = std::move(head);
        c.queuedWords -= frame.words.size();
        c.queue.pop_front();
        ExecuteFrame(1, frame.words);
    }
    m_runningQueue = false;
}

// Words and count must go together. A channel 1 frame still being assembled is not touched.
void BusModel::ClearQueue() {
    m_channels[1].queue.clear();
    m_channels[1].queuedWords = 0;
}

}  // namespace velmo::vc
