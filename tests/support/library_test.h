// A library handle on the fresh default virtual controller, opened by serial
// number (a real bridge, when one is attached, lists first), and the
// controller's log emptied of what the open did.
#pragma once

#include "default_controller_test.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

namespace velmo::test {

class LibraryTest : public DefaultControllerTest {
protected:
    void SetUp() override {
        DefaultControllerTest::SetUp();
        if (HasFatalFailure()) return;
        char serial[] = "VV000001";
        ASSERT_EQ(VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &m_handle), RC_OK);
        vc::ClearLog(m_id);
    }
    void TearDown() override {
        VELMO_Close(m_handle);
        DefaultControllerTest::TearDown();
    }

    FT_HANDLE m_handle = nullptr;
};

}  // namespace velmo::test
