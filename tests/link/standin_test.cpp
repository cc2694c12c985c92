// velmodll imports the FT_* functions at load time: a library loaded ahead
// of ours that provides them stands behind velmodll without a rebuild.
#include "standin_driver.h"
#include "velmodll.h"

#include <gtest/gtest.h>

namespace {

TEST(StandInDriver, VelmodllBindsToTheFirstLibraryWithTheFunctions) {
    FT_HANDLE handle = nullptr;
    const int before = StandInCalls();
    ASSERT_EQ(VELMO_Open(0, &handle), RC_OK);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(VELMO_Reset(handle), RC_OK);
    EXPECT_EQ(StandInLastWrite(), (std::vector<uint8_t>{100, 127, 0, 90}));
    // Statuses only the stand-in gives, mapped by velmodll.
    FT_PROGRAM_DATA data{};
    EXPECT_EQ(VELMO_ReadProEEP(handle, &data), RC_EEPROM_READ_FAILED);
    DWORD count = 0;
    EXPECT_EQ(VELMO_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), RC_NOT_READY);
    EXPECT_EQ(StandInCalls(), before + 4);
}

}  // namespace
