// The control table is handed out only to a caller of the same layout and
// version: a program of another build gets null, not a table to misread.
#include "control_table.h"

#include <gtest/gtest.h>

namespace {

using velmo::control::Table;

TEST(ControlTable, OnlyTheSameBuildGetsTheTable) {
    struct Case {
        const char *what;
        uint32_t size;
        const char *version;
        bool handedOut;
    };
    const Case cases[] = {
        {"same layout and version", sizeof(Table), VELMO_CONTROL_VERSION, true},
        {"a shorter table", sizeof(Table) - sizeof(void *), VELMO_CONTROL_VERSION, false},
        {"a longer table", sizeof(Table) + sizeof(void *), VELMO_CONTROL_VERSION, false},
        {"another version", sizeof(Table), "0.0.0", false},
        {"a version prefix", sizeof(Table), "1", false},
        {"no version", sizeof(Table), nullptr, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(velmo_d2xx_control_table(c.size, c.version) != nullptr, c.handedOut) << c.what;
}

TEST(ControlTable, CallsReachTheLibrarysControllers) {
    // The forwarding functions and the library's table act on one set of
    // controllers: what one adds, the other lists.
    const Table *table = velmo_d2xx_control_table(sizeof(Table), VELMO_CONTROL_VERSION);
    ASSERT_NE(table, nullptr);
    velmo::vc::ResetAll();
    const velmo::vc::DeviceId added = velmo::vc::AddController({});
    EXPECT_EQ(table->Controllers().back(), added);
    EXPECT_EQ(velmo::vc::Controllers(), table->Controllers());
    velmo::vc::ResetAll();
}

}  // namespace
