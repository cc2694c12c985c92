// The six functions of velmodll that the form demo calls, as one table.
//
// The program fills it with entries that bind each export by name at its
// first call (library_binding.h); tests put a recording table in its place.
#pragma once

#include "velmodll.h"

#include <functional>

namespace formdemo {

struct VelmoTable {
    std::function<int32_t(int index, FT_HANDLE *handle)> Open;
    std::function<int32_t(void *arg1, void *arg2, uint32_t flags)> ListDevices;
    std::function<int32_t(FT_HANDLE handle)> Close;
    std::function<int32_t(FT_HANDLE handle, const char *line, void *value, int channel)> RDParamStr;
    std::function<int32_t(FT_HANDLE handle, const char *line, int channel)> WRParamStr;
    std::function<int32_t(FT_HANDLE handle, const char *line)> WTParamStr;
};

}  // namespace formdemo
