// The dialog demo's table over velmodll.dll (dlgdemo/linked_library.cpp),
// bound when the program loads: through it a host lists, opens, writes,
// reads and closes a virtual controller. The test's import table, checked
// beside it, shows the binding is by the six ordinals.
#include "library_table.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmo::test {
namespace {

TEST(DlgdemoBinding, TableReachesTheController) {
    vc::ResetAll();
    const vc::DeviceId id = vc::DefaultController();
    const LibraryTable &library = LinkedLibrary();

    DWORD count = 0;
    ASSERT_EQ(library.ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), RC_OK);
    ASSERT_GE(count, 1u);
    char description[64] = {};
    ASSERT_EQ(library.ListDevices(reinterpret_cast<void *>(uintptr_t{count - 1}), description,
                                  FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION),
              RC_OK);
    EXPECT_STREQ(description, "Velmo Virtual Controller");

    FT_HANDLE handle = nullptr;
    ASSERT_EQ(library.OpenEx(description, FT_OPEN_BY_DESCRIPTION, &handle), RC_OK);
    EXPECT_EQ(library.WRParamStr(handle, "wr tgpos -5000 2", 0), RC_OK);
    EXPECT_EQ(static_cast<int32_t>(vc::GetParam32(id, 2, 7)), -5000);
    int32_t value = 0;
    EXPECT_EQ(library.RDParamStr(handle, "rd tgpos 2", &value, 0), RC_OK);
    EXPECT_EQ(value, -5000);
    EXPECT_EQ(library.WTParamStr(handle, "wt proffin 2"), RC_OK);
    EXPECT_EQ(library.Close(handle), RC_OK);
}

}  // namespace
}  // namespace velmo::test
