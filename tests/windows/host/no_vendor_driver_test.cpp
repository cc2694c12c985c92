// Without the bridge vendor's driver (no ftd2xx.dll on the search path, as
// under a bare Wine) the device list holds the virtual controllers only,
// and opening them works as ever.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

namespace velmo::test {
namespace {

TEST(NoVendorDriver, OnlyTheVirtualControllersAreListed) {
    vc::ResetAll();
    vc::DefaultController();
    DWORD count = 0;
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, vc::Controllers().size());
    EXPECT_EQ(GetModuleHandleA("ftd2xx.dll"), nullptr);
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);
    EXPECT_EQ(FT_Close(handle), FT_OK);
}

}  // namespace
}  // namespace velmo::test
