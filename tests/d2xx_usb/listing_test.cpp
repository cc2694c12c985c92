// The backend on whatever machine runs the tests: without USB access or
// bridges it lists nothing, and nothing fails.
#include "usb/usb_backend.h"

#include <gtest/gtest.h>

namespace velmo::hub {
namespace {

TEST(UsbListing, ListsTheSameBridgesEachTime) {
    Backend *usb = &usb::Bridges();
    const std::vector<ListedDevice> first = usb->Enumerate();
    const std::vector<ListedDevice> second = usb->Enumerate();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].key, second[i].key);
        EXPECT_EQ(first[i].location, second[i].location);
        EXPECT_LT(first[i].description.size(), size_t{FT_STRING_MAX});
        EXPECT_LT(first[i].serial.size(), size_t{FT_STRING_MAX});
        if (i > 0) {
            EXPECT_LT(first[i - 1].key, first[i].key);
        }
    }
}

TEST(UsbListing, ABridgeThatIsNotThereIsNotFound) {
    ListedDevice absent;
    absent.key = 0xFFFFFFFFFFFFFFFFu;  // bus 255, six ports 255: no such place
    OpenDevice *opened = nullptr;
    EXPECT_EQ(usb::Bridges().Open(absent, opened), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(opened, nullptr);
}

}  // namespace
}  // namespace velmo::hub
