#include "lines.h"

#include "dictionary_view.h"
#include "explain.h"
#include "result_text.h"
#include "text_line.h"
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

}  // namespace

LineOutcome ExecuteLine(FT_HANDLE handle, const std::string &line, int channel) {
    const std::string refusal = ConsoleRefusal(line);
    if (!refusal.empty()) return Failure(RC_BAD_ARGUMENT, refusal);
    // The verb and the name, split at the library's separators only, so that
    // a read is printed by the type of the parameter the library read.
    const std::vector<std::string> tokens = Tokens(line);
    const std::string name = TokenAt(tokens, 1);
    int32_t code = RC_BAD_ARGUMENT;
    switch (LineVerbOf(TokenAt(tokens, 0))) {
    case LineVerb::Write: code = VELMO_WRParamStr(handle, line.c_str(), channel); break;
    case LineVerb::Trigger: code = VELMO_WTParamStr(handle, line.c_str()); break;
    case LineVerb::Load: code = VELMO_LDParamStr(handle, line.c_str(), channel); break;
    case LineVerb::Read: {
        int32_t value[2] = {0, 0};
        code = VELMO_RDParamStr(handle, line.c_str(), value, channel);
        if (code == RC_OK) {
            return {code, "= " + FormatValue(value, VELMO_GetParamType(name.c_str()))};
        }
        break;
    }
    case LineVerb::Unknown: break;
    }
    if (code == RC_OK) return {code, "ok"};
    return Failure(code, code == RC_BAD_ARGUMENT ? ExplainRefusal(line) : "");
}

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
        value = TypeSigned(param.type) ? static_cast<long long>(static_cast<int16_t>(words[0]))
                                       : static_cast<long long>(static_cast<uint16_t>(words[0]));
        break;
    }
    return code;
}

std::string Printable(const std::string &line) {
    std::string text;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            text += "\\0";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace velmo::console
