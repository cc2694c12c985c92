// The fixture of the console tests: the console run in-process on the
// virtual controller, with files of its own per test.
#pragma once

#include "console.h"
#include "default_controller.h"
#include "file_io.h"
#include "line_reader.h"
#include "velmodll.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace velmo::console {

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        test::FreshDefaultController();
        // A name of its own per run, so that runs from other build trees at the
        // same time never share (or remove) each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("velmo_console_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    int Velmo(const std::vector<std::string> &args) {
        m_out.str("");
        m_err.str("");
        return console::Run(args, m_out, m_err);
    }
    // The same with `input` on standard input (a file), and stdout and stderr taken
    // for terminals or not (and standard input too, with `inTerminal`).
    int VelmoWith(const std::vector<std::string> &args, const std::string &input, bool terminal = false,
                  bool inTerminal = false) {
        m_out.str("");
        m_err.str("");
        int error = 0;
        const int in = OpenForReading(File("standard_input", input), error);
        if (in < 0) return -1;
        Streams io{m_out, m_err, terminal, terminal, in, inTerminal};
        const int status = console::Run(args, io);
        CloseFile(in);
        return status;
    }
    std::string File(const std::string &name, const std::string &text) {
        const std::filesystem::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::vector<vc::Frame> Frames() const { return vc::DecodeFrames(vc::GetLog(vc::DefaultController())); }

    std::filesystem::path m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

}  // namespace velmo::console
