// The public header from C: see c_header.c.
#include "link_fixture.h"

extern "C" int VelmoCHeaderRecordBytes(void);
extern "C" int32_t VelmoCHeaderReadParam(FT_HANDLE handle, uint16_t *value);

namespace velmo::test {
namespace {

TEST_F(LinkTest, HeaderWorksFromC) {
    EXPECT_EQ(VelmoCHeaderRecordBytes(), 12);
    vc::SetParam(m_id, 0, 5, 77);
    uint16_t value = 0;
    EXPECT_EQ(VelmoCHeaderReadParam(m_handle, &value), RC_OK);
    EXPECT_EQ(value, 77);
}

}  // namespace
}  // namespace velmo::test
