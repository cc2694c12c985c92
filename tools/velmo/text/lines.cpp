/*
 * Runs one text command through the library's string exports and turns the result code and any
 * value into text. ExecuteLine checks the line first, picks the export by the line's verb, and
 * uses the reason from that check to explain a refusal by the export. ReadParameter builds its own
 * rd line and gives back the number instead of text. Both read paths rebuild a 64-bit value from
 * two 32-bit halves, high half first. IsBlankOrComment and Printable work on the text alone.
 */
#include "lines.h"

#include "dictionary_view.h"
#include "refusal_report.h"
#include "result_text.h"
#include "velmo/language/checks.h"
#include "velmodll.h"

#include <cstdio>

namespace velmo::console {
namespace {

// The value a read stored, in decimal and hex, by the parameter's type.
std::string FormatValue(const int32_t value[2], int32_t type) {
    char text[64];
    switch (type) {
    case VELMO_TYPE_INT:
        std::snprintf(text, sizeof text, "%d (0x%04X)", static_cast<int16_t>(value[0]),
                      static_cast<unsigned>(static_cast<uint16_t>(value[0])));
        break;
    case VELMO_TYPE_ULONG:
        std::snprintf(text, sizeof text, "%u (0x%08X)", static_cast<uint32_t>(value[0]),
                      static_cast<uint32_t>(value[0]));
        break;
    case VELMO_TYPE_LONG:
        std::snprintf(text, sizeof text, "%d (0x%08X)", value[0], static_cast<uint32_t>(value[0]));
        break;
    case VELMO_TYPE_DOUBLE: {  // high half in element 0
        // The low half goes through uint32_t so that its top bit is not extended over the high
        // half: {1, -1} gives 0x00000001FFFFFFFF.
        const uint64_t wide =
            (static_cast<uint64_t>(static_cast<uint32_t>(value[0])) << 32) | static_cast<uint32_t>(value[1]);
        std::snprintf(text, sizeof text, "%lld (0x%016llX)", static_cast<long long>(wide),
                      static_cast<unsigned long long>(wide));
        break;
    }
    default:  // one unsigned word
        std::snprintf(text, sizeof text, "%u (0x%04X)", static_cast<unsigned>(static_cast<uint16_t>(value[0])),
                      static_cast<unsigned>(static_cast<uint16_t>(value[0])));
        break;
    }
    return text;
}

// A refused line is known to have sent nothing: say so in place of the
// code's general meaning.
LineOutcome Failure(int32_t code, const std::string &why = "") {
    const std::string text =
        code == RC_BAD_ARGUMENT ? "7 RC_BAD_ARGUMENT (the line was refused; nothing was sent)" : ResultText(code);
    return {code, "error " + text + (why.empty() ? "" : ": " + why)};
}

// `why` is kept in the outcome beside the text, so a caller can use the reason itself.
LineOutcome Refused(const language::Refusal &why) {
    LineOutcome outcome = Failure(RC_BAD_ARGUMENT, "column " + std::to_string(why.column) + ": " + ReasonText(why));
    outcome.why = why;
    return outcome;
}

}  // namespace

LineOutcome ExecuteLine(FT_HANDLE handle, const std::string &line, int channel) {
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) {
        return Failure(RC_BAD_ARGUMENT, "the line holds a NUL byte at column " + std::to_string(nul + 1) +
                                            "; the library would read it only up to there");
    }
    language::LineFacts facts;
    language::Refusal why;
    // Only a value that is too wide stops the line here. Other refusals go on to the export, and
    // `why` is kept to explain its answer.
    if (!language::CheckLine(line.c_str(), facts, why, language::ValueCheck::MustFit) &&
        why.kind == language::RefusalKind::ValueTooWide) {
        return Refused(why);
    }
    // Starts as a refusal, which is what a line without a verb ends with.
    int32_t code = RC_BAD_ARGUMENT;
    switch (language::LineVerbOf(line.c_str())) {
    case language::LineVerb::Write: code = VELMO_WRParamStr(handle, line.c_str(), channel); break;
    case language::LineVerb::Trigger: code = VELMO_WTParamStr(handle, line.c_str()); break;
    case language::LineVerb::Load: code = VELMO_LDParamStr(handle, line.c_str(), channel); break;
    case language::LineVerb::Read: {
        int32_t value[2] = {0, 0};
        code = VELMO_RDParamStr(handle, line.c_str(), value, channel);
        // Without a known entry the value is shown as one unsigned word.
        const int32_t type = facts.entry >= 0 ? language::ParamAt(facts.entry).type : VELMO_TYPE_UINT;
        if (code == RC_OK) return {code, "= " + FormatValue(value, type)};
        break;
    }
    case language::LineVerb::None: break;  // no export takes it: refused as the library would
    }
    if (code == RC_OK) return {code, "ok"};
    // The check read the line as the export did: its reason is the export's.
    if (code == RC_BAD_ARGUMENT && why.kind != language::RefusalKind::None) return Refused(why);
    return Failure(code);
}

bool IsBlankOrComment(const std::string &line) {
    size_t first = 0;
    while (first < line.size() && language::IsSeparator(line[first])) ++first;
    // The size test comes first, so an empty line counts as blank and line[first] is not read past
    // the end.
    return first == line.size() || line[first] == '#';
}

// On failure `value` is left as it was, so test the returned code first.
int32_t ReadParameter(FT_HANDLE handle, const ParamView &param, int axis, long long &value) {
    const std::string line = "rd " + param.name + " " + std::to_string(axis);
    int32_t words[2] = {0, 0};
    const int32_t code = VELMO_RDParamStr(handle, line.c_str(), words, 0);
    if (code != RC_OK) return code;
    switch (TypeBits(param.type)) {
    case 64:
        value = static_cast<long long>((static_cast<uint64_t>(static_cast<uint32_t>(words[0])) << 32) |
                                       static_cast<uint32_t>(words[1]));
        break;
    case 32:
        value = TypeSigned(param.type) ? static_cast<long long>(words[0])
                                       : static_cast<long long>(static_cast<uint32_t>(words[0]));
        break;
    default:
        // The word is narrowed before it is widened: FFFFh becomes -1 for a signed type and 65535
        // for an unsigned one.
        value = TypeSigned(param.type) ? static_cast<long long>(static_cast<int16_t>(words[0]))
                                       : static_cast<long long>(static_cast<uint16_t>(words[0]));
        break;
    }
    return code;
}

std::string Printable(const std::string &line) {
    std::string text;
    for (const char c : line) {
        // As a plain char, bytes from 80h up may be negative and would count as below 0x20; as
        // unsigned they are copied unchanged, which keeps UTF-8 text whole.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            text += "\\0";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            // A backslash is copied as it is, so the result is for showing, not for turning back
            // into the line.
            text += c;
        }
    }
    return text;
}

}  // namespace velmo::console
