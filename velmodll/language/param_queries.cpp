// The six dictionary queries. None touches a device; a null name is a name
// that is not in the dictionary.
#include "dictionary.h"

#include "velmodll.h"

using velmo::FindParam;
using velmo::kDictionary;

VELMO_API int32_t VELMO_CALL VELMO_GetParamOption(const char *name, int16_t *address, int32_t *type, uint8_t *readOnly,
                                                  uint8_t *gev) {
    // The not-found values go in first; `gev` is left alone on a miss.
    if (address != nullptr) *address = -1;
    if (type != nullptr) *type = VELMO_TYPE_UNKNOWN;
    if (readOnly != nullptr) *readOnly = 0;
    const int index = FindParam(name);
    if (index < 0) {
        return 0;
    }
    const velmo::ParamEntry &entry = kDictionary[index];
    if (address != nullptr) *address = entry.address;
    if (type != nullptr) *type = entry.type;
    if (readOnly != nullptr) *readOnly = entry.readOnly;
    if (gev != nullptr) *gev = entry.gev;
    return 1;
}

VELMO_API uint8_t VELMO_CALL VELMO_IsParamReadOnly(const char *name) {
    const int index = FindParam(name);
    return index < 0 ? 0 : kDictionary[index].readOnly;
}

VELMO_API uint8_t VELMO_CALL VELMO_IsParamGev(const char *name) {
    const int index = FindParam(name);
    return index < 0 ? 0 : kDictionary[index].gev;
}

VELMO_API uint8_t VELMO_CALL VELMO_IsVelmoParam(const char *name) { return FindParam(name) < 0 ? 0 : 1; }

VELMO_API int32_t VELMO_CALL VELMO_GetParamType(const char *name) {
    const int index = FindParam(name);
    return index < 0 ? VELMO_TYPE_UNKNOWN : kDictionary[index].type;
}

VELMO_API int32_t VELMO_CALL VELMO_GetParamAddr(const char *name) {
    const int index = FindParam(name);
    return index < 0 ? -1 : kDictionary[index].address;
}
