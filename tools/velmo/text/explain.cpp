/*
 * Splits a command line into tokens and checks them from left to right, returning the first
 * problem as text, or an empty string when none is found. ConsoleRefusal looks for a NUL byte and
 * for values too wide for their parameter, and stays silent about other errors, which are left to
 * the library. ExplainRefusal names the grammar errors too. Both use LoadProblem for LD lines, and
 * its widthOnly flag chooses between the two behaviours.
 */
#include "explain.h"

#include "dictionary_view.h"
#include "options.h"
#include "text_line.h"

#include <cctype>
#include <vector>

namespace velmo::console {
namespace {

// Words a block frame may carry: the command buffer's limit.
constexpr int kMaxBlockWords = 201;

// `prefix` restores what was cut off the token: for &tgpoz the text reads "no parameter 'tgpoz'
// for &tgpoz", then any suggestion.
std::string UnknownName(const std::string &name, const std::string &prefix = "") {
    const std::string nearest = NearestName(name);
    return "no parameter '" + name + "'" + (prefix.empty() ? "" : " for " + prefix + name) +
           (nearest.empty() ? "" : " (did you mean " + nearest + "?)");
}

std::string NotANumber(const std::string &token) {
    return "'" + token + "' is not a number (write decimal such as -5, or hex with h such as 1Fh)";
}

std::string AxisProblem(const std::string &token) {
    // An empty token passes because the axis may be left out.
    if (token.empty() || (token.size() == 1 && token[0] >= '0' && token[0] <= '7')) return "";
    return "axes are 0 to 7, not '" + token + "'";
}

// Empty when `value` fits a parameter of this type, read signed or unsigned.
std::string WidthProblem(const ParamView &param, const std::string &token) {
    long long value = 0;
    const NumberParse parse = ParseLanguageNumber(token, value);
    // Not a width problem: callers that report malformed numbers test for them separately.
    if (parse == NumberParse::NotANumber) return "";
    const int bits = TypeBits(param.type);
    // The range spans both the signed and the unsigned reading, so 16 bits give -32768 to 65535.
    // At 64 bits the shift 1LL << 64 would be undefined, hence the fixed text.
    const std::string range =
        bits == 64 ? "64 bits" : std::to_string(-(1LL << (bits - 1))) + " to " + std::to_string((1LL << bits) - 1);
    const std::string problem =
        param.name + " is a " + std::to_string(bits) + "-bit parameter: " + token + " does not fit (" + range + ")";
    if (parse == NumberParse::TooWide) return problem;
    if (bits == 64) return "";
    if (value < -(1LL << (bits - 1)) || value > (1LL << bits) - 1) return problem;
    // Hex and decimal above 2^63 arrive as negative numbers: only decimal
    // text carries a sign.
    if (value < 0 && token[0] != '-') return problem;
    return "";
}

// The values of an LD line, checked entry by entry along the dictionary.
// `widthOnly`: report only values that do not fit (the console's check).
std::string LoadProblem(const std::vector<std::string> &tokens, bool widthOnly) {
    const std::string name = TokenAt(tokens, 1);
    if (name.empty()) return widthOnly ? "" : "LD needs a parameter name";
    if (FindParameter(name) == nullptr) return widthOnly ? "" : UnknownName(name);
    const std::string countText = TokenAt(tokens, 2);
    if (countText.empty()) return widthOnly ? "" : "LD " + name + " needs a count and values";
    // The count is read as the library reads small numbers: digits from the
    // start, the rest ignored.
    long count = 0;
    size_t i = countText[0] == '-' || countText[0] == '+' ? 1 : 0;
    // The bound on `count` keeps it from overflowing: at most 100000 enters a pass, so the result
    // stays at or below 1000009. "12x" gives 12, and "x" gives 0, which is refused below.
    for (; i < countText.size() && std::isdigit(static_cast<unsigned char>(countText[i])) && count <= 100000; ++i) {
        count = count * 10 + (countText[i] - '0');
    }
    if (countText[0] == '-') count = -count;
    if (count < 1) return widthOnly ? "" : "LD needs a count of at least 1, not '" + countText + "'";
    int words = 0;
    for (long k = 0; k < count; ++k) {
        // Value k is matched with entry k counted from `name`, and sits in token 3 + k. A huge
        // count ends early, once the dictionary runs out or a value is missing.
        const ParamView *entry = EntryAfter(name, static_cast<int>(k));
        if (entry == nullptr) {
            return widthOnly ? "" : "LD " + name + " " + std::to_string(count) + " runs past the end of the dictionary";
        }
        if (entry->readOnly) {
            return widthOnly ? "" : entry->name + " is read-only (value " + std::to_string(k + 1) + " of the load)";
        }
        const std::string value = TokenAt(tokens, static_cast<size_t>(3 + k));
        if (value.empty()) {
            return widthOnly ? ""
                             : "LD " + name + " needs " + std::to_string(count) + " values, got " + std::to_string(k);
        }
        long long number = 0;
        if (ParseLanguageNumber(value, number) == NumberParse::NotANumber) return widthOnly ? "" : NotANumber(value);
        // Reported in both modes, unlike the other problems here.
        const std::string width = WidthProblem(*entry, value);
        if (!width.empty()) return width;
        words += TypeBits(entry->type) / 16;
    }
    // The limit counts words, not values: 100 entries of 32 bits make 200 and pass, 101 make 202
    // and do not.
    if (words > kMaxBlockWords) {
        return widthOnly ? ""
                         : "a block holds at most " + std::to_string(kMaxBlockWords) + " words, this one " +
                               std::to_string(words);
    }
    // The axis follows the last value: with a count of 2, tokens 3 and 4 are values and token 5 is
    // the axis.
    return widthOnly ? "" : AxisProblem(TokenAt(tokens, static_cast<size_t>(3 + count)));
}

}  // namespace

std::string ConsoleRefusal(const std::string &line) {
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) {
        return "the line holds a NUL byte at column " + std::to_string(nul + 1) +
               "; the library would read it only up to there";
    }
    const std::vector<std::string> tokens = Tokens(line);
    const LineVerb verb = LineVerbOf(TokenAt(tokens, 0));
    if (verb == LineVerb::Load) return LoadProblem(tokens, true);
    if (verb != LineVerb::Write) return "";
    const ParamView *param = FindParameter(TokenAt(tokens, 1));
    const std::string value = TokenAt(tokens, 2);
    // A value that starts with & names another parameter, so there is no number to measure.
    if (param == nullptr || param->readOnly || value.empty() || value[0] == '&') return "";
    return WidthProblem(*param, value);
}

std::string ExplainRefusal(const std::string &line) {
    const std::vector<std::string> tokens = Tokens(line);
    const std::string verbToken = TokenAt(tokens, 0);
    const LineVerb verb = LineVerbOf(verbToken);
    if (verb == LineVerb::Unknown) {
        // Compared without regard to case, so ld or Ld gets a hint instead of the general answer.
        if (verbToken.size() == 2 && std::toupper(static_cast<unsigned char>(verbToken[0])) == 'L' &&
            std::toupper(static_cast<unsigned char>(verbToken[1])) == 'D') {
            return "the block load verb is LD, in capitals";
        }
        return "not a wr, rd, wt or LD line";
    }
    if (verb == LineVerb::Load) return LoadProblem(tokens, false);
    const std::string verbName = verb == LineVerb::Write ? "wr" : verb == LineVerb::Read ? "rd" : "wt";
    const std::string name = TokenAt(tokens, 1);
    if (name.empty()) return verbName + " needs a parameter name";
    const ParamView *param = FindParameter(name);
    if (param == nullptr) return UnknownName(name);
    if (verb != LineVerb::Write) return AxisProblem(TokenAt(tokens, 2));
    if (param->readOnly) return name + " is read-only";
    const std::string value = TokenAt(tokens, 2);
    if (value.empty()) return "wr " + name + " needs a value";
    if (value[0] == '&') {
        if (FindParameter(value.substr(1)) == nullptr) return UnknownName(value.substr(1), "&");
    } else {
        long long number = 0;
        // Only the form is checked here; the width of a wr value is ConsoleRefusal's part.
        if (ParseLanguageNumber(value, number) == NumberParse::NotANumber) return NotANumber(value);
    }
    return AxisProblem(TokenAt(tokens, 3));
}

}  // namespace velmo::console
