#include "usb_testbed.h"
#include "velmo_d2xx.h"

#include <gtest/gtest.h>

namespace velmo::usbemu {
namespace {

TEST(Probe, Lists) {
    Bridge &b = Testbed().Plug(BridgeSpec{});
    ASSERT_TRUE(UsbTestbed::Active());
    DWORD count = 0;
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 1u);
    char text[64] = {};
    ASSERT_EQ(FT_ListDevices(0, text, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
    printf("desc '%s'\n", text);
    DWORD loc = 0;
    ASSERT_EQ(FT_ListDevices(0, &loc, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION), FT_OK);
    printf("loc %x\n", loc);
    FT_HANDLE h = nullptr;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    b.SetEcho(0, true);
    uint8_t out[1000], in[1000];
    for (int i = 0; i < 1000; ++i) out[i] = uint8_t(i * 7);
    DWORD done = 0;
    ASSERT_EQ(FT_Write(h, out, 1000, &done), FT_OK);
    EXPECT_EQ(done, 1000u);
    ASSERT_EQ(FT_Read(h, in, 1000, &done), FT_OK);
    EXPECT_EQ(done, 1000u);
    EXPECT_EQ(0, memcmp(in, out, 1000));
    printf("latency %d claimed %d\n", b.LatencyMs(0), b.Claimed());
    EXPECT_EQ(FT_Close(h), FT_OK);
}

}  // namespace
}  // namespace velmo::usbemu
