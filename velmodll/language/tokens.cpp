/*
 * Cuts text into tokens at whitespace and reads tokens as numbers. TokenReader steps over a text
 * by way of NextToken and keeps the place of the token read last; it holds only a pointer, so the
 * text must outlive it. ParseNumber yields a value modulo 2^64, and NumberFits then judges the
 * exact size of the same token, relying on its syntax having been accepted. ReadDecimal stands
 * apart: it clamps instead of wrapping and ignores what follows the digits.
 */
#include "tokens.h"

#include <cstring>

namespace velmo {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Value of a digit in "0123456789ABCDEF" (either case), or -1.
int DigitValue(char c) {
    const char upper = AsciiUpper(c);
    for (int i = 0; i < 16; ++i) {
        if (kDigits[i] == upper) {
            return i;
        }
    }
    return -1;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool HasHexSuffix(const char *token, size_t length) {
    return length > 0 && (token[length - 1] == 'h' || token[length - 1] == 'H');
}

}  // namespace

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

size_t NextToken(const char *text, TokenBuffer &token, size_t position) {
    while (IsSeparator(text[position])) {
        ++position;
    }
    size_t copied = 0;
    while (text[position] != '\0' && !IsSeparator(text[position])) {
        // Tested before storing, so the last byte stays free for the zero: 127 characters pass,
        // and a 128th makes the token too long.
        if (copied == kTokenBytes - 1) {
            token[0] = '\0';
            return kTokenTooLong;
        }
        token[copied++] = text[position++];
    }
    token[copied] = '\0';
    return position;
}

bool ParseNumber(const char *token, uint64_t &value) {
    value = 0;
    size_t length = std::strlen(token);
    if (length == 0) {
        return false;
    }
    uint64_t base = 10;
    bool negative = false;
    size_t i = 0;
    // The suffix is looked at before the sign, so a token with both, such as -5h, fails at the
    // minus, which is no digit.
    if (HasHexSuffix(token, length)) {
        base = 16;
        --length;
    } else if (token[0] == '-') {
        negative = true;
        i = 1;
    }
    uint64_t result = 0;
    for (; i < length; ++i) {
        const int digit = DigitValue(token[i]);
        if (digit < 0 || static_cast<uint64_t>(digit) >= base) {
            return false;
        }
        result = result * base + static_cast<uint64_t>(digit);
    }
    // Negation wraps in unsigned arithmetic: -5 becomes 2^64 - 5, whose low 16 or 32 bits are also
    // -5 in two's complement.
    value = negative ? 0 - result : result;
    return true;
}

bool IsNumberToken(const char *token) {
    size_t length = std::strlen(token);
    if (length == 0) {
        return false;
    }
    const bool hex = HasHexSuffix(token, length);
    if (hex) {
        --length;
    }
    for (size_t i = 0; i < length; ++i) {
        // Unlike in ParseNumber, a minus sign fails here in both forms.
        if (hex ? DigitValue(token[i]) < 0 : !IsDecimalDigit(token[i])) {
            return false;
        }
    }
    return true;
}

int32_t ReadDecimal(const char *token) {
    size_t i = 0;
    bool negative = false;
    if (token[0] == '-' || token[0] == '+') {
        negative = token[0] == '-';
        i = 1;
    }
    // Accumulate the magnitude up to just past the int32 range, then clamp.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (; IsDecimalDigit(token[i]); ++i) {
        // Clamping after each digit keeps the next step small, at most 2^31 * 10 + 9, so no number
        // of digits overflows. The limit is 2^31 because the negative side reaches that magnitude.
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > kLimit) {
            magnitude = kLimit;
        }
    }
    if (negative) {
        return static_cast<int32_t>(-magnitude);
    }
    return static_cast<int32_t>(magnitude > INT32_MAX ? INT32_MAX : magnitude);
}

bool NumberFits(const char *token, int bits) {
    size_t length = std::strlen(token);
    if (HasHexSuffix(token, length)) {
        --length;
        size_t first = 0;
        while (first < length && token[first] == '0') {
            ++first;
        }
        // Each digit left after the leading zeros counts as four bits: for 16 bits 00FFFFh fits
        // with four digits, while 1FFFFh needs 20 bits and doesn't.
        return (length - first) * 4 <= static_cast<size_t>(bits);
    }
    const bool negative = token[0] == '-';
    // The magnitude, exact up to 2^64 - 1.
    uint64_t magnitude = 0;
    for (size_t i = negative ? 1 : 0; i < length; ++i) {
        const uint64_t digit = static_cast<uint64_t>(token[i] - '0');
        // Asks before multiplying whether magnitude * 10 + digit would pass 2^64 - 1; such a
        // number fits no width.
        if (magnitude > (UINT64_MAX - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        // The negative side goes one further than the signed maximum: for 16 bits -32768 fits and
        // -32769 doesn't.
        return magnitude <= uint64_t{1} << (bits - 1);
    }
    // 64 is tested first because a shift by 64 is undefined, and the loop has already refused
    // anything larger.
    return bits == 64 || magnitude <= (uint64_t{1} << bits) - 1;
}

TokenReader::TokenReader(const char *text) : m_text(text), m_length(std::strlen(text)) {}

bool TokenReader::Next() {
    // Only this one earlier position is kept, so Unread can go back a single token.
    m_previousPosition = m_position;
    m_start = m_position;
    while (IsSeparator(m_text[m_start])) {
        ++m_start;
    }
    ++m_index;
    const size_t end = NextToken(m_text, m_token, m_start);
    if (end == kTokenTooLong) {
        // Moving to the end makes More false, so reading can't resume in the middle of the long
        // token.
        m_position = m_length;
        return false;
    }
    m_position = end;
    return true;
}

// Call at most once after each Next: a second call would lower the index again without moving
// further back. token() and start() still describe the returned token until the next read.
void TokenReader::Unread() {
    m_position = m_previousPosition;
    --m_index;
}

}  // namespace velmo
