/*
 * Turns a refusal into printable pieces: its wording, the source line it points at, and the marker
 * line that goes underneath.
 */
#include "refusal_report.h"

namespace velmo::console {
namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

std::string ReasonText(const language::Refusal &why) {
    // The first call has no buffer and yields only the length; the second also writes the closing
    // NUL, into the string's own terminator, hence size() + 1.
    std::string text(language::DescribeRefusal(why, nullptr, 0), '\0');
    language::DescribeRefusal(why, text.data(), text.size() + 1);
    return text;
}

std::string CaretLine(const std::string &before, int length) {
    std::string line;
    for (const char c : before) {
        if (c == '\t') {
            line += '\t';
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // UTF-8 continuation bytes (10xxxxxx) add nothing: the two bytes C3 A9 give one blank.
            line += ' ';
        }
    }
    line += '^';
    if (length > 1) line.append(static_cast<size_t>(length - 1), '~');
    return line;
}

std::string LineAround(const std::string &text, size_t offset, std::string &before) {
    // An offset past the end counts as the end, so the search backwards stays inside the text.
    size_t start = offset < text.size() ? offset : text.size();
    while (start > 0 && !IsLineEnd(text[start - 1])) --start;
    size_t end = offset;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    before = text.substr(start, offset - start);
    return text.substr(start, end - start);
}

}  // namespace velmo::console
