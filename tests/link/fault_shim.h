// FT_Write and FT_Read as velmodll sees them in the fault-path tests: each
// call goes on to the driver, and a rule can change what the driver reports
// for one chosen call of a sequence - the n-th write of given bytes, or the
// n-th read that answers them. (The virtual controller's own faults take the
// next calls of a kind, whatever they carry.)
#pragma once

#include "link_fixture.h"
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <cstdint>
#include <vector>

namespace velmo::test {

struct ShimRule {
    vc::Call call;               // vc::Call::Write or vc::Call::Read
    std::vector<uint8_t> bytes;  // Write: the bytes written; Read: those of the write before it
    int skip;                    // matching calls passed through unchanged first
    int count;                   // matching calls changed after them (vc::kForever: all)
    FT_STATUS status;            // the status reported for them
    // Report every byte as moved (a write reaches the controller, a read's
    // bytes are handed over); otherwise none moves. A read always takes its
    // bytes from the driver, so that nothing is left queued behind it...
    bool fullCount;
    // ... unless a read leaves this many of its bytes queued: it asks the
    // driver for the others and hands them over with FT_OK, as a read that
    // timed out does.
    uint32_t leaveQueued = 0;
    // A write passes only its first cutAt bytes on to the driver (when not
    // 0), as a write that timed out does, and reports `status`.
    uint32_t cutAt = 0;
};

void AddShimRule(const ShimRule &rule);
void ClearShimRules();

// A link test whose rules start and end empty.
class ShimmedLinkTest : public LinkTest {
protected:
    void SetUp() override {
        ClearShimRules();
        LinkTest::SetUp();
    }
    void TearDown() override {
        ClearShimRules();
        LinkTest::TearDown();
    }
};

}  // namespace velmo::test
