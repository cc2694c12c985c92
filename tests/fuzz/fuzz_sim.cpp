// libFuzzer target: arbitrary bytes through the simulator's message decoder,
// read as the server reads a client's stream (and as a client reads the
// server's). Every message taken must encode back to exactly the bytes it
// was taken from, and no decode may read or report past the input.
#include "sim/protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Message, typename Decode, typename Encode>
void Stream(std::span<const uint8_t> rest, Decode decode, Encode encode) {
    for (;;) {
        Message message;
        size_t used = 0;
        if (decode(rest, message, used) != velmo::sim::Decoded::Complete) return;
        if (used == 0 || used > rest.size()) {
            std::fprintf(stderr, "fuzz_sim: %zu bytes taken of %zu\n", used, rest.size());
            std::abort();
        }
        std::vector<uint8_t> again;
        encode(message, again);
        if (again.size() != used || std::memcmp(again.data(), rest.data(), used) != 0) {
            std::fprintf(stderr, "fuzz_sim: a decoded message encodes to other bytes\n");
            std::abort();
        }
        rest = rest.subspan(used);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace velmo::sim;
    const std::span<const uint8_t> bytes(data, size);
    Stream<Request>(bytes, DecodeRequest, EncodeRequest);
    Stream<Reply>(bytes, DecodeReply, EncodeReply);
    return 0;
}
