// The endpoint file's line: what the simulator writes is read back, and
// nothing else is taken for an endpoint.
#include "sim/endpoint.h"

#include <gtest/gtest.h>

namespace velmo::sim {
namespace {

// The 32 key bytes 0 to 31 as 64 lower-case digits. The cases below cut or extend this string to
// spoil one property at a time.
const std::string kHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

TEST(EndpointFile, WhatIsWrittenIsReadBack) {
    Endpoint endpoint;
    endpoint.port = 65535;
    // Since 37 is odd, no two of the key's bytes are equal: they run 1, 38, 75 and so on, wrapping
    // at 256, so byte 7 is 260 - 256 = 4. A swapped or repeated half would therefore show.
    for (size_t i = 0; i < kKeyBytes; ++i) endpoint.key[i] = uint8_t(i * 37 + 1);
    const std::string text = FormatEndpoint(endpoint);
    Endpoint read;
    ASSERT_TRUE(ParseEndpoint(text, read)) << text;
    EXPECT_EQ(read.port, 65535);
    EXPECT_EQ(read.key, endpoint.key);
    // The halves are the two proofs, neither the other.
    EXPECT_TRUE(SameProof(read.ClientProof(), std::span(endpoint.key).first(kProofBytes)));
    EXPECT_TRUE(SameProof(read.ServerProof(), std::span(endpoint.key).last(kProofBytes)));
    EXPECT_FALSE(SameProof(read.ClientProof(), read.ServerProof()));
}

TEST(EndpointFile, OnlyAWellFormedLineIsAnEndpoint) {
    struct Case {
        const char *name;
        std::string text;
        bool valid;
        uint16_t port;
    };
    // The two-spaces case drops one key digit to make up for the extra space, so its length is
    // that of a valid line and a length check alone would pass it. The bad-digit cases likewise
    // keep all 64 digits.
    const Case cases[] = {
        {"written form", "50123 " + kHex + "\n", true, 50123},
        {"CR LF", "1 " + kHex + "\r\n", true, 1},
        {"no line feed", "80 " + kHex, true, 80},
        {"port 0", "0 " + kHex + "\n", false, 0},
        {"leading zero", "080 " + kHex + "\n", false, 0},
        {"port past 65535", "65536 " + kHex + "\n", false, 0},
        {"six digits", "100000 " + kHex + "\n", false, 0},
        {"sign", "+80 " + kHex + "\n", false, 0},
        {"no port", " " + kHex + "\n", false, 0},
        {"key short", "80 " + kHex.substr(2) + "\n", false, 0},
        {"key long", "80 " + kHex + "00\n", false, 0},
        {"upper-case hex", "80 " + kHex.substr(0, 62) + "1F\n", false, 0},
        {"not hex", "80 " + kHex.substr(0, 62) + "1g\n", false, 0},
        {"two spaces", "80  " + kHex.substr(1) + "\n", false, 0},
        {"a second line", "80 " + kHex + "\n\n", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case &c : cases) {
        Endpoint endpoint;
        // No valid case uses port 7, so finding it afterwards shows that a refused line left the
        // endpoint's port alone.
        endpoint.port = 7;
        EXPECT_EQ(ParseEndpoint(c.text, endpoint), c.valid) << c.name;
        EXPECT_EQ(endpoint.port, c.valid ? c.port : 7) << c.name << ": a bad line changes nothing";
    }
}

TEST(EndpointFile, ProofsOfAnotherLengthNeverMatch) {
    // The arrays agree in their first three bytes, so the mismatches below can only come from the
    // lengths.
    const uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 3, 4};
    EXPECT_TRUE(SameProof(std::span(a), std::span(b).first(3)));
    EXPECT_FALSE(SameProof(std::span(a), std::span(b)));
    EXPECT_FALSE(SameProof(std::span(a), std::span(b).first(2)));
}

}  // namespace
}  // namespace velmo::sim
