// Calls through the library that the simulator tests of both systems make.
#pragma once

#include "velmo_d2xx.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velmo::simtest {

inline FT_HANDLE OpenBySerial(const char *serial, FT_STATUS expected = FT_OK) {
    FT_HANDLE handle = nullptr;
    EXPECT_EQ(FT_OpenEx(const_cast<char *>(serial), FT_OPEN_BY_SERIAL_NUMBER, &handle), expected) << serial;
    return handle;
}

// A parameter written and read back through the library.
inline int32_t WriteAndRead(FT_HANDLE handle, int32_t value) {
    const std::string line = "wr tgpos " + std::to_string(value) + " 2";
    EXPECT_EQ(VELMO_WRParamStr(handle, line.c_str(), 0), RC_OK);
    int32_t read = 0;
    EXPECT_EQ(VELMO_RDParamStr(handle, "rd tgpos 2", &read, 0), RC_OK);
    return read;
}

}  // namespace velmo::simtest
