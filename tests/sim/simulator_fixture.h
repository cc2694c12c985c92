// A simulator of two controllers for each test, on the endpoint of a
// private folder, and this process's FT_* functions pointed at it.
#pragma once

#include "simulator_process.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::simtest {

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(m_sim.Ready());
        LookAt(m_socket);
    }
    void TearDown() override { LookAt(""); }

    // What `velmo list` prints of the two controllers, the first one held or not.
    std::string Listed(bool firstInUse = false) const {
        return "0  Velmo Virtual Controller  VV000001  simulator  " + m_socket + (firstInUse ? "  in use" : "") +
               "\n1  Velmo Virtual Controller  VV000002  simulator  " + m_socket + "\n";
    }

    TempFolder m_folder;
    std::string m_socket = m_folder.Endpoint();
    Simulator m_sim{m_socket, {"--controllers", "2"}};
};

}  // namespace velmo::simtest
