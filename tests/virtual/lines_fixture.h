// Text lines through velmodll to the default virtual controller, on its
// manual clock: device time moves only when a test advances it.
#pragma once

#include "library_test.h"
#include "velmo/protocol/axis_words.h"
#include "velmo_virtual.h"
#include "velmo_virtual_axes.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velmo::vc::test {

class LinesTest : public velmo::test::LibraryTest {
protected:
    static constexpr uint64_t kTick = 250;  // µs
    static constexpr uint64_t kSecond = 1000000;

    int32_t Wr(const std::string &line, int channel = 0) { return VELMO_WRParamStr(m_handle, line.c_str(), channel); }
    int32_t Wt(const std::string &line) { return VELMO_WTParamStr(m_handle, line.c_str()); }
    // The value of a rd line; a failed read fails the test and gives -1.
    int32_t Rd(const std::string &line) {
        int32_t value = 0;
        int32_t rc = VELMO_RDParamStr(m_handle, line.c_str(), &value, 0);
        if (rc != RC_OK) {
            ADD_FAILURE() << line << " returned " << rc;
            return -1;
        }
        return value;
    }
    // A queued line, sent again while the controller's FIFO is half full.
    void Queue(const std::string &line) {
        int32_t rc;
        while ((rc = Wr(line, 1)) == RC_COMMAND_FIFO_FULL) AdvanceClock(m_id, kTick);
        ASSERT_EQ(rc, RC_OK) << line;
    }
    void Advance(uint64_t micros) { AdvanceClock(m_id, micros); }
};

}  // namespace velmo::vc::test
