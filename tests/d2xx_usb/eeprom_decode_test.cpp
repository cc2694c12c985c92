// Decoding an EEPROM image into FT_PROGRAM_DATA without a bridge: libftdi
// builds an FT232R image from values, the test removes string descriptors.
// (Without a bridge libftdi knows no EEPROM size, so it neither checks the
// checksum nor finds string contents; with one, strings are read the same way.)
#include "usb/bridge_eeprom.h"

#include <ftdi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace velmo::usb {
namespace {

constexpr int kImageBytes = 128;  // an FT232R's EEPROM
// Lengths of the string descriptors in the image.
constexpr int kManufacturerLength = 0x0F;
constexpr int kSerialLength = 0x13;

class EepromImage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_ftdi, nullptr);
        m_ftdi->type = TYPE_R;
        const std::pair<ftdi_eeprom_value, int> values[] = {
            {VENDOR_ID, 0x0403}, {PRODUCT_ID, 0x6001}, {MAX_POWER, 90},
            {SELF_POWERED, 1},   {REMOTE_WAKEUP, 0},   {SUSPEND_PULL_DOWNS, 1},
        };
        for (const auto &[name, value] : values) ASSERT_EQ(ftdi_set_eeprom_value(m_ftdi, name, value), 0);
        ASSERT_GT(ftdi_eeprom_build(m_ftdi), 0);
        ASSERT_EQ(ftdi_get_eeprom_buf(m_ftdi, m_image, sizeof m_image), 0);
    }
    void TearDown() override { ftdi_free(m_ftdi); }

    ftdi_context *m_ftdi = ftdi_new();
    unsigned char m_image[256] = {};
};

// libftdi keeps no string for a descriptor the image lacks and would copy
// from a null pointer when asked for it.
TEST_F(EepromImage, FillsTheRecordAndLeavesMissingStringsEmpty) {
    m_image[kManufacturerLength] = 0;
    m_image[kSerialLength] = 0;
    ASSERT_EQ(ftdi_set_eeprom_buf(m_ftdi, m_image, kImageBytes), 0);
    FT_PROGRAM_DATA data;
    std::memset(&data, 'x', sizeof data);
    ASSERT_EQ(DecodeEeprom(m_ftdi, data), FT_OK);
    EXPECT_EQ(data.Signature1, 0x00000000u);
    EXPECT_EQ(data.Signature2, 0xFFFFFFFFu);
    EXPECT_EQ(data.Version, 1u);
    EXPECT_EQ(data.VendorId, 0x0403);
    EXPECT_EQ(data.ProductId, 0x6001);
    EXPECT_EQ(data.MaxPower, 90);
    EXPECT_EQ(data.SelfPowered, 1);
    EXPECT_EQ(data.RemoteWakeup, 0);
    EXPECT_EQ(data.PullDownEnable, 1);
    EXPECT_STREQ(data.Manufacturer, "");
    EXPECT_STREQ(data.ManufacturerId, "");
    EXPECT_STREQ(data.Description, "");
    EXPECT_STREQ(data.SerialNumber, "");
}

}  // namespace
}  // namespace velmo::usb
