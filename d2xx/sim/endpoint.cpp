/*
 * Turns an Endpoint into its one-line text and back, and compares key halves.
 */
#include "sim/endpoint.h"

#include <fstream>

namespace velmo::sim {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string FormatEndpoint(const Endpoint &endpoint) {
    static const char kHex[] = "0123456789abcdef";
    std::string text = std::to_string(endpoint.port) + ' ';
    for (uint8_t b : endpoint.key) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text + '\n';
}

bool ParseEndpoint(std::string_view text, Endpoint &endpoint) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    const size_t space = text.find(' ');
    // Five digits at most keep the sum below at or under 99999, well inside 32 bits, before the
    // range check. Refusing a leading zero also rules out port 0.
    if (space == std::string_view::npos || space == 0 || space > 5 || text[0] == '0') return false;
    uint32_t port = 0;
    for (char c : text.substr(0, space)) {
        if (c < '0' || c > '9') return false;
        port = port * 10 + uint32_t(c - '0');
    }
    const std::string_view hex = text.substr(space + 1);
    if (port > 65535 || hex.size() != 2 * kKeyBytes) return false;
    // Filled apart from the caller's endpoint, which stays unchanged when a later digit is bad.
    Endpoint parsed;
    parsed.port = uint16_t(port);
    for (size_t i = 0; i < kKeyBytes; ++i) {
        const int high = HexValue(hex[2 * i]), low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        parsed.key[i] = uint8_t(high << 4 | low);
    }
    endpoint = parsed;
    return true;
}

bool ReadEndpointFile(const std::string &path, Endpoint &endpoint) {
    std::ifstream file(path, std::ios::binary);
    char text[256];
    // A valid line takes at most 72 bytes. A file that cannot be opened gives a count of 0, and
    // the empty text fails to parse.
    file.read(text, sizeof text);
    return ParseEndpoint(std::string_view(text, size_t(file.gcount())), endpoint);
}

bool SameProof(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    if (a.size() != b.size()) return false;
    uint8_t differ = 0;
    // Gathers every difference rather than leaving the loop at the first.
    for (size_t i = 0; i < a.size(); ++i) differ |= uint8_t(a[i] ^ b[i]);
    return differ == 0;
}

}  // namespace velmo::sim
