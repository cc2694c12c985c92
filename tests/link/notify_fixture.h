// A link test whose library handle posts its transfer notifications to a
// target of the test's own (notify_target.h).
#pragma once

#include "link_fixture.h"
#include "notify_target.h"

namespace velmo::test {

class NotifyTest : public LinkTest {
protected:
    void SetUp() override;
    NotifyTarget m_target;
};

}  // namespace velmo::test
