// The base of the fixtures that work on the default virtual controller:
// fresh for each test, on a manual clock; with LibraryTest, also a library
// handle on it and an empty log.
#pragma once

#include "default_controller.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

namespace velmo::test {

class DefaultControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_id = FreshDefaultController();
        ASSERT_NE(m_id, vc::kNoDevice);
    }
    void TearDown() override { vc::ResetAll(); }

    vc::DeviceId m_id = vc::kNoDevice;
};

}  // namespace velmo::test
