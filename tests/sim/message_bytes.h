// Simulator messages as raw bytes, for the tests that speak to a simulator
// over a bare connection on either system.
#pragma once

#include "sim/protocol.h"

#include <cstdint>
#include <vector>

namespace velmo::simtest {

// The encoded request of `kind`, with `arg1` where the kind carries one.
inline std::vector<uint8_t> Encoded(sim::Kind kind, uint32_t arg1 = 0) {
    sim::Request request;
    request.kind = kind;
    request.arg1 = arg1;
    std::vector<uint8_t> bytes;
    sim::EncodeRequest(request, bytes);
    return bytes;
}

inline std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace velmo::simtest
