// The dictionary's interface for tools, over the library's own table.
#include "dictionary.h"
#include "nearest.h"

namespace velmo::language {
namespace {

const char *EntryName(int i) { return i < kParamEntries ? kDictionary[i].name : nullptr; }

}  // namespace

ParamInfo ParamAt(int index) {
    const ParamEntry &entry = kDictionary[index];
    return {entry.name, entry.address, entry.type, entry.readOnly != 0, entry.gev != 0};
}

int FindParam(const char *name) { return velmo::FindParam(name); }

int TypeWords(int32_t type) { return velmo::TypeWords(type); }

int NearestParams(const char *name, int (&indices)[kMaxNearest]) { return NearestNames(name, EntryName, indices); }

}  // namespace velmo::language
