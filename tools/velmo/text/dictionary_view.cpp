/*
 * Copies the language library's parameter table into ParamView entries and answers lookups from
 * that copy. The table holds kLongNames long names, then their aliases in the same order, so an
 * entry's alias is found kLongNames places further on.
 */
#include "dictionary_view.h"

#include "velmo/language/param_names.h"
#include "velmodll.h"

namespace velmo::console {
namespace {

using language::kLongNames;

ParamView ViewOf(const language::ParamInfo &entry, const char *alias) {
    return {entry.name, alias, entry.address, entry.type, entry.readOnly, entry.global};
}

}  // namespace

const std::vector<ParamView> &Parameters() {
    // Built at the first call and not changed after, so pointers from FindParameter stay valid.
    static const std::vector<ParamView> views = [] {
        std::vector<ParamView> list;
        for (int i = 0; i < kLongNames; ++i) {
            list.push_back(ViewOf(language::ParamAt(i), language::ParamAt(i + kLongNames).name));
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
    const int index = language::FindParam(name.c_str());
    // An alias's index is folded onto its long name: kLongNames + 5 gives entry 5.
    return index < 0 ? nullptr : &Parameters()[static_cast<size_t>(index % kLongNames)];
}

// A type of two words gives 32.
int TypeBits(int32_t type) { return 16 * language::TypeWords(type); }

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
    // Element 0 is read only when the call reports at least one match, as the array starts
    // uninitialised.
    int nearest[language::kMaxNearest];
    return language::NearestParams(name.c_str(), nearest) > 0 ? language::ParamAt(nearest[0]).name : "";
}

}  // namespace velmo::console
