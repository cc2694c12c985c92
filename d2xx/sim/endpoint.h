// The simulator's endpoint file on Windows. There it listens on a loopback
// TCP port, which every local user can reach, so it writes the port and a
// random key into a file that only its user may read. A client proves
// itself by sending the key's first half before its first message; the
// simulator drops a connection that does not, and answers with the second
// half, so that a client never takes a stranger on an old port for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmo::sim {

constexpr size_t kKeyBytes = 32;
constexpr size_t kProofBytes = kKeyBytes / 2;

struct Endpoint {
    uint16_t port = 0;
    std::array<uint8_t, kKeyBytes> key{};

    std::span<const uint8_t, kProofBytes> ClientProof() const { return std::span(key).first<kProofBytes>(); }
    std::span<const uint8_t, kProofBytes> ServerProof() const { return std::span(key).last<kProofBytes>(); }
};

// One line: the port in decimal, a space, the key in lower-case hex.
std::string FormatEndpoint(const Endpoint &endpoint);
// Only what FormatEndpoint writes (a CR before the line feed allowed).
bool ParseEndpoint(std::string_view text, Endpoint &endpoint);
// The endpoint file at `path`: false when it cannot be read or is not one.
bool ReadEndpointFile(const std::string &path, Endpoint &endpoint);
// Compares in a time that does not depend on where they differ.
bool SameProof(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace velmo::sim
