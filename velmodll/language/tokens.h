// Tokens and numbers of the text language: whitespace-separated tokens,
// the number syntax of command lines, and the decimal reading of counts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmo {

// Every reader of tokens owns one buffer of this size: at most 127 characters.
constexpr size_t kTokenBytes = 128;
using TokenBuffer = char[kTokenBytes];

// What NextToken returns for a token that does not fit the buffer; the
// buffer then holds the empty string and the line or program is refused.
constexpr size_t kTokenTooLong = SIZE_MAX;

bool IsSeparator(char c);
// ASCII upper case; other bytes unchanged (no locale).
char AsciiUpper(char c);

// Copies the next token at or after `position` into `token` and returns the
// position of the character that ended it (a separator or the terminating
// zero). Only separators left: the empty token and the text's length.
size_t NextToken(const char *text, TokenBuffer &token, size_t position);

// number -> [-] decimal-digits | hex-digits ('h' | 'H')
// Wraps modulo 2^64; fails on any other character. `value` is 0 on failure.
bool ParseNumber(const char *token, uint64_t &value);

// True for decimal digits only, or hexadecimal digits followed by h or H.
bool IsNumberToken(const char *token);

// An optional sign and decimal digits from the start of the token; stops at
// the first other character. Saturates at the int32 limits.
int32_t ReadDecimal(const char *token);

// For a token ParseNumber accepts: whether its exact value fits `bits` bits
// (16, 32 or 64) read signed or unsigned, -2^(bits-1) to 2^bits - 1. Hex
// values carry no sign, so they fit up to 2^bits - 1.
bool NumberFits(const char *token, int bits);

// A cursor over one line or program that reads token after token and
// knows where each one stands, for the reason of a refusal.
class TokenReader {
public:
    explicit TokenReader(const char *text);

    // Reads the next token into token(); false when it was too long (then
    // token() is empty and start() is where the long token begins).
    bool Next();
    // Puts the token just read back, so that Next reads it again.
    void Unread();
    // More text follows the token just read (a trailing separator counts).
    bool More() const { return m_position < m_length; }
    const char *token() const { return m_token; }
    const char *text() const { return m_text; }
    // Where the token just read begins: the text's length for the empty token.
    size_t start() const { return m_start; }
    // Its index among the text's tokens, 0 first.
    int index() const { return m_index; }

private:
    const char *m_text;
    size_t m_length;
    size_t m_position = 0;
    size_t m_start = 0;
    int m_index = -1;
    size_t m_previousPosition = 0;
    TokenBuffer m_token{};
};

}  // namespace velmo
