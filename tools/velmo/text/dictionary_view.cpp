#include "dictionary_view.h"

#include "dictionary.h"
#include "velmodll.h"

#include <algorithm>
#include <cctype>

namespace velmo::console {
namespace {

ParamView ViewOf(const char *name, const char *alias) {
    int16_t address = -1;
    int32_t type = 8;
    uint8_t readOnly = 0;
    uint8_t global = 0;
    VELMO_GetParamOption(name, &address, &type, &readOnly, &global);
    return {name, alias, address, type, readOnly != 0, global != 0};
}

int EditDistance(const std::string &a, const std::string &b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const std::vector<ParamView> &Parameters() {
    static const std::vector<ParamView> views = [] {
        std::vector<ParamView> list;
        for (int i = 0; i < kLongNames; ++i) {
            list.push_back(ViewOf(kDictionary[static_cast<size_t>(i)].name,
                                  kDictionary[static_cast<size_t>(i + kLongNames)].name));
        }
        return list;
    }();
    return views;
}

std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (const ParamView &view : Parameters()) names.push_back(view.name);
    // An alias that is its own name (pos) is offered once.
    for (const ParamView &view : Parameters())
        if (view.alias != view.name) names.push_back(view.alias);
    return names;
}

const ParamView *FindParameter(const std::string &name) {
    for (const ParamView &view : Parameters()) {
        if (view.name == name) return &view;
    }
    for (const ParamView &view : Parameters()) {
        if (view.alias == name) return &view;
    }
    return nullptr;
}

const ParamView *EntryAfter(const std::string &name, int offset) {
    const int start = FindParam(name.c_str());
    if (start < 0 || offset < 0 || start + offset >= kParamEntries) return nullptr;
    const int index = start + offset;
    return &Parameters()[static_cast<size_t>(index % kLongNames)];
}

int TypeBits(int32_t type) {
    switch (type) {
    case VELMO_TYPE_ULONG:
    case VELMO_TYPE_LONG: return 32;
    case VELMO_TYPE_DOUBLE: return 64;
    default: return 16;
    }
}

bool TypeSigned(int32_t type) { return type == VELMO_TYPE_INT || type == VELMO_TYPE_LONG || type == VELMO_TYPE_DOUBLE; }

std::string TypeText(int32_t type) {
    switch (type) {
    case VELMO_TYPE_REFERENCE: return "16-bit address";
    case VELMO_TYPE_COMMAND: return "16-bit command/flag";
    case VELMO_TYPE_UINT: return "unsigned 16-bit";
    case VELMO_TYPE_INT: return "signed 16-bit";
    case VELMO_TYPE_ULONG: return "unsigned 32-bit";
    case VELMO_TYPE_LONG: return "signed 32-bit";
    case VELMO_TYPE_DOUBLE: return "64-bit";
    default: return "block";
    }
}

std::string NearestName(const std::string &name) {
    const std::string lower = Lower(name);
    std::string best;
    int bestDistance = 3;
    for (const std::string &candidate : AllNames()) {
        if (candidate == lower) return candidate;
        const int distance = EditDistance(lower, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

}  // namespace velmo::console
