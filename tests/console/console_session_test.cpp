// The session verbs in-process: shell, watch, wait and flash.
#include "console_fixture.h"
#include "dictionary_view.h"
#include "watch_table.h"
#include "flash_writer.h"
#include "interrupt.h"
#include "interrupt_harness.h"
#include "velmo_d2xx_record.h"

#include <algorithm>

namespace velmo::console {
namespace {

// Lines that fail do not stop the session, but they turn its exit status to failed. Here two of
// them do: the write to the read-only curvel and the unknown verb list. The lines between and
// after them still run, up to exit.
TEST_F(Console, ShellKeepsTheDeviceForTheWholeSession) {
    const std::string input =
        "wr tgpos 5000 1\n"
        "rd tgpos 1\n"
        "# a comment\n"
        "\n"
        "params tgpos\n"
        "watch --csv -n 2 -i 1 tgpos 1\n"
        "wait tgpos 1 5000\n"
        "wr curvel 1\n"
        "list\n"
        "exit\n"
        "wr tgpos 7 1\n";
    EXPECT_EQ(VelmoWith({"shell"}, input), kExitFailed);
    const std::string out = m_out.str();
    // The params table follows the read's value directly, which shows that the comment and the
    // blank line print nothing and that this input gets no prompts. 5000 is 0x1388.
    EXPECT_EQ(out.rfind("ok\n= 5000 (0x00001388)\nname ", 0), 0u) << out;
    EXPECT_NE(out.find("\ntgpos      tgp         7"), std::string::npos) << out;
    EXPECT_NE(out.find("time_s,tgpos[1]\n0.000,5000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tgpos[1] = 5000 after 0.0 s\n"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(": curvel is read-only\n")), std::string::npos) << out;
    // The refused verb is reported on the error stream, while the refused write appears in the
    // output beside the results. The exact comparison also proves that nothing else was written
    // here.
    EXPECT_EQ(m_err.str(), "velmo shell: list is not a verb of the session\n");
    // The line after exit is not sent.
    EXPECT_EQ(vc::GetParam32(vc::DefaultController(), 1, 7), 5000u);
}

TEST_F(Console, ShellOfGoodLinesSucceeds) {
    EXPECT_EQ(VelmoWith({"shell", "-c", "1"}, "wr tgvel 5 2\nhelp\n"), kExitOk);
    EXPECT_EQ(m_out.str().rfind("ok\nLines of the session:\n", 0), 0u) << m_out.str();
    // The help line sends nothing, so the one frame in the log belongs to the write. It must carry
    // channel 1, taken from the -c option given to the shell.
    const std::vector<vc::Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].channel, 1);
}

TEST_F(Console, WatchPrintsOneCsvRowPerSample) {
    const vc::DeviceId id = vc::DefaultController();
    // Parameter 112 is read back as pos, 106 as status and 479 as waitfilt. Status of axis 0 is
    // left at 0.
    vc::SetParam32(id, 0, 112, 1234);
    vc::SetParam32(id, 1, 112, static_cast<uint32_t>(-5));
    vc::SetParam(id, 1, 106, 8);
    vc::SetParam(id, 0, 479, 0xFFFF);
    EXPECT_EQ(Velmo({"watch", "-n", "3", "-i", "1", "pos,status,waitfilt", "0", "1"}), kExitOk);
    // The row starts at the comma after the time, since the time differs between samples. The two
    // axes of pos come first, then the two of status, then waitfilt, which has one column without
    // an axis. Its 0xFFFF is printed unsigned, as 65535, while pos keeps its sign.
    const std::string row = ",1234,-5,0,8,65535\n";
    EXPECT_EQ(m_out.str().rfind("time_s,pos[0],pos[1],status[0],status[1],waitfilt\n", 0), 0u) << m_out.str();
    size_t rows = 0;
    // Searching on from at + 1 finds the next row, and the count must equal the 3 samples asked
    // for.
    for (size_t at = m_out.str().find(row); at != std::string::npos; at = m_out.str().find(row, at + 1)) ++rows;
    EXPECT_EQ(rows, 3u) << m_out.str();
    // Only reads on channel 0.
    for (const vc::Frame &frame : Frames()) EXPECT_EQ(frame.channel, 0);
}

TEST_F(Console, WatchOnATerminalRefreshesOneRowInPlace) {
    vc::SetParam(vc::DefaultController(), 0, 106, 8);
    // The last argument makes the run behave as on a terminal, so the samples overwrite one row
    // where CSV would add lines.
    EXPECT_EQ(VelmoWith({"watch", "-n", "2", "-i", "1", "status"}, "", true), kExitOk);
    const std::string out = m_out.str();
    EXPECT_EQ(out.rfind("  time", 0), 0u) << out;
    // There is one carriage return per sample. The two line feeds checked below belong to the
    // header and to the end of the watch, so none separates the samples.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), 2) << out;
    // 0x0008 is bit 3, which sets the fourth of the five flag places.
    EXPECT_NE(out.find("0x0008 ...O.\x1b[K"), std::string::npos) << "status with its flags: " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

TEST_F(Console, WatchOnATerminalTooNarrowForOneRowDrawsARowPerAxis) {
    vc::SetParam32(vc::DefaultController(), 1, 112, 777);
    // Standard output here is no terminal, so its width is unknown: 80.
    EXPECT_EQ(VelmoWith({"watch", "-n", "2", "-i", "1", "pos,curvel,status,tgpos", "0", "1"}, "", true), kExitOk);
    // Four names on two axes would need 114 characters in one row: 6 for the time, six columns of
    // 13 and two status columns of 15. With a row per axis the width is 66, which fits in 80.
    const std::string out = m_out.str();
    EXPECT_EQ(out.rfind("  time  axis          pos       curvel         status        tgpos\n", 0), 0u) << out;
    // The row of axis 1 leaves the time blank, since it belongs to the same sample as the row
    // above it.
    EXPECT_NE(out.find("\n           1          777            0   0x0000 .....            0\x1b[K"), std::string::npos)
        << out;
    // The second sample goes back up over the first one's two rows.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), 2) << out;
    // Two axes make two rows, so the cursor goes up by one, from the second row to the first.
    EXPECT_NE(out.find("\r\x1b[1A   "), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(Console, AFailedReadEndsTheWatchAndLeavesItsRowsClean) {
    // With the checksum of the replies spoiled for good, the first read already fails. The output
    // then holds the header and no half-filled row, and the message goes to the error stream, away
    // from the CSV data.
    vc::CorruptReplyChecksum(vc::DefaultController(), vc::kForever);
    EXPECT_EQ(Velmo({"watch", "--csv", "-n", "3", "-i", "1", "pos"}), kExitFailed);
    EXPECT_EQ(m_out.str(), "time_s,pos[0]\n") << "velmo plot reads these rows";
    EXPECT_EQ(m_err.str().rfind("velmo watch: rd pos 0: error ", 0), 0u) << m_err.str();
}

TEST(WatchTable, FitsTheTerminalsWidth) {
    struct Case {
        const char *name;
        std::vector<std::string> names;
        std::vector<int> axes;
        int width;
        bool perAxis;
        const char *header;
    };
    // The global case shows the tightest fit: the per-axis columns take 66 characters and the
    // global one 13 more, 79 in all. Although naxis is listed second, it moves behind the per-axis
    // columns and is headed na. A width of 0 stands for unknown and must still give a usable
    // table.
    const Case cases[] = {
        {"one column", {"pos"}, {0}, 80, false, "  time       pos[0]"},
        {"four names on two axes, 80 wide",
         {"pos", "curvel", "status", "tgpos"},
         {0, 1},
         80,
         true,
         "  time  axis          pos       curvel         status        tgpos"},
        {"the same, 200 wide",
         {"pos", "curvel", "status", "tgpos"},
         {0, 1},
         200,
         false,
         "  time       pos[0]       pos[1]    curvel[0]    curvel[1]      status[0]      status[1]     tgpos[0]     "
         "tgpos[1]"},
        {"a global beside axes",
         {"pos", "naxis", "tgpos", "curvel", "status"},
         {0, 1, 2},
         80,
         true,
         "  time  axis          pos        tgpos       curvel         status           na"},
        {"unknown width", {"pos"}, {0}, 0, false, "  time       pos[0]"},
    };
    for (const Case &c : cases) {
        std::vector<WatchColumn> columns;
        for (const std::string &name : c.names) {
            const ParamView *param = FindParameter(name);
            ASSERT_NE(param, nullptr) << name;
            for (int axis : c.axes) {
                // A global parameter gets a plain name and a single column, so the loop over the
                // axes stops after its first round. The others get one column per axis, with the
                // axis in brackets.
                columns.push_back({param, axis, param->global ? name : name + "[" + std::to_string(axis) + "]"});
                if (param->global) break;
            }
        }
        const WatchTable table(columns, c.width);
        EXPECT_EQ(table.PerAxis(), c.perAxis) << c.name;
        ASSERT_EQ(table.Header().size(), 1u);
        EXPECT_EQ(table.Header()[0], c.header) << c.name;
        // The rows take one value per column, in the order of the columns. The result is one row
        // per axis in the per-axis layout and a single row otherwise.
        const std::vector<std::string> rows = table.Rows(std::vector<long long>(columns.size(), 12345), 1.5);
        EXPECT_EQ(rows.size(), c.perAxis ? c.axes.size() : 1u) << c.name;
        // A row must stay shorter than the width, not just equal to it. A row that wrapped would
        // take two lines on the screen, and the cursor moves that redraw it in place would miss.
        for (const std::string &row : rows) EXPECT_LT(row.size(), size_t(table.Width())) << c.name << ": " << row;
    }
}

TEST(ShellCompletion, OffersEveryNameOnce) {
    std::vector<std::string> names = AllNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "pos"), names.end());
    // adjacent_find compares neighbours, so the names are sorted first to bring equal ones
    // together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
}

TEST(WatchTable, StatusAndErrorShowTheirFlags) {
    // Flags are laid out from bit 0 on the left, with a dot for a clear bit. 0x0009 has bits 0 and
    // 3 set and gives M..O. with its dots, and 0x0021 has bits 0 and 5 set, the first and last of
    // the six error flags.
    EXPECT_EQ(TableCell(*FindParameter("status"), 0x0009), "0x0009 M..O.");
    EXPECT_EQ(TableCell(*FindParameter("error"), 0x0021), "0x0021 +....!");
    EXPECT_EQ(TableCell(*FindParameter("pos"), -5), "-5");
    const std::string help = WatchHelp();
    EXPECT_NE(help.find("\n  O  origin known (status)\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  !  emergency stop (error)\n"), std::string::npos) << help;
}

TEST_F(Console, WatchRefusesUnknownNamesAndAxes) {
    EXPECT_EQ(Velmo({"watch", "pos,tgpoz"}), kExitUsage);
    EXPECT_EQ(m_err.str(), "velmo watch: no parameter 'tgpoz' (did you mean tgpos?)\n");
    EXPECT_EQ(Velmo({"watch", "pos", "8"}), kExitUsage);
    // The exact match holds the second message alone, so a run starts with empty streams and does
    // not add to those of the run before.
    EXPECT_EQ(m_err.str(), "velmo watch: axes are 0 to 7, not \"8\"\n");
    // The log is checked after both runs: neither the unknown name nor the axis out of range led
    // to any traffic.
    EXPECT_TRUE(vc::GetLog(vc::DefaultController()).empty());
}

TEST_F(Console, WaitEndsWhenTheMaskedValueMatchesOrTimesOut) {
    const vc::DeviceId id = vc::DefaultController();
    vc::SetParam(id, 1, 106, 0x000C);
    // The value 0x000C is masked before it is compared: 12 & 8 is 8, which equals VALUE. The
    // message shows the whole value, 12, not the masked one.
    EXPECT_EQ(Velmo({"wait", "--mask", "8h", "status", "1", "8h"}), kExitOk);
    EXPECT_EQ(m_out.str(), "status[1] = 12 (0x000C) after 0.0 s\n");

    // Without the mask every bit counts: 12 is not 8.
    EXPECT_EQ(Velmo({"wait", "-t", "0.05", "-i", "5", "status", "1", "8h"}), kExitFailed);
    EXPECT_EQ(m_out.str().rfind("timed out after 0.", 0), 0u) << m_out.str();
    EXPECT_NE(m_out.str().find(" s waiting for status[1] & 0xFFFF == 0x8: status[1] = 12 (0x000C)\n"),
              std::string::npos)
        << m_out.str();

    // The raw word 0xFF38 is 65336, which read as a signed 16-bit number is 65336 - 65536 = -200.
    // The wait must compare it as signed to meet the condition.
    vc::SetParam(id, 2, 93, 0xFF38);
    EXPECT_EQ(Velmo({"wait", "actvel", "2", "-200"}), kExitOk);
    EXPECT_EQ(m_out.str(), "actvel[2] = -200 after 0.0 s\n");
}

// One refused command line with the complete error text it must print. The text also names the
// case when a check fails.
struct WaitRefusal {
    std::vector<std::string> args;
    const char *err;
};

// In the first case VALUE 8 has a bit that mask 4 clears, so no masked value could equal it. 65536
// is one more than an unsigned 16-bit parameter can hold, and a timeout of 0 lies just outside its
// open lower bound.
const WaitRefusal kWaitRefusals[] = {
    {{"wait", "-m", "4h", "status", "1", "8h"},
     "velmo wait: VALUE has bits outside the mask, so the condition can never be met\n"},
    {{"wait", "status", "9", "8h"}, "velmo wait: axes are 0 to 7, not \"9\"\n"},
    {{"wait", "jerk", "0", "65536"}, "velmo wait: \"65536\" is not a value of jerk, a unsigned 16-bit parameter\n"},
    {{"wait", "stat", "0", "1"}, "velmo wait: no parameter 'stat' (did you mean sta?)\n"},
    {{"wait", "-t", "0", "status", "0", "1"},
     "velmo wait: --timeout takes seconds, more than 0 and up to 86400, "
     "not \"0\"\nTry `velmo wait --help`.\n"},
};

TEST_F(Console, WaitRefusesAConditionItCannotTest) {
    for (const WaitRefusal &c : kWaitRefusals) {
        EXPECT_EQ(Velmo(c.args), kExitUsage) << c.err;
        EXPECT_EQ(m_err.str(), c.err);
    }
    // The log has gathered the traffic of the whole table by now. Being empty, it shows that the
    // conditions were checked before anything was sent.
    EXPECT_TRUE(vc::GetLog(vc::DefaultController()).empty());
}

// Builds a test image whose pages differ, so that a page written to the wrong place is noticed.
// The term i * 7 alone would repeat every 256 bytes; i / 256 shifts each page by one more. Byte 0
// is 0, and byte 256 is 1792 + 1, which is 1 after the cut to 8 bits.
std::vector<uint8_t> Image(size_t bytes) {
    std::vector<uint8_t> image(bytes);
    for (size_t i = 0; i < bytes; ++i) image[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return image;
}

TEST_F(Console, FlashWriteProgramsTheImagePageByPage) {
    const vc::DeviceId id = vc::DefaultController();
    vc::SetFlash(id, 5000, 0x00);  // erased by the write
    // 1000 bytes fill three pages of 256 and 232 bytes of a fourth, hence the 4 pages reported
    // below.
    const std::vector<uint8_t> image = Image(1000);
    const std::string path = File("image.bin", std::string(image.begin(), image.end()));
    EXPECT_EQ(Velmo({"flash", "write", path}), kExitOk);
    const std::string out = m_out.str();
    EXPECT_EQ(out.rfind("flash signature 0x14: 2097152 bytes (16 Mbit)\nerased in ", 0), 0u) << out;
    EXPECT_NE(out.find("\nwrote 1000 bytes in 4 pages in "), std::string::npos) << out;
    // The loop runs past the end of the fourth page at 1024, so it covers both the unused rest of
    // that page and the start of the next one. Both must read 0xFF, as after an erase.
    for (uint32_t address = 0; address < 1200; ++address) {
        ASSERT_EQ(vc::GetFlash(id, address), address < 1000 ? image[address] : 0xFF) << address;
    }
    // Address 5000 lies far outside the image, so it can only have turned to 0xFF through the
    // erase of the chip.
    EXPECT_EQ(vc::GetFlash(id, 5000), 0xFF);
    EXPECT_TRUE(m_err.str().empty()) << m_err.str();  // no progress bar off a terminal
}

TEST_F(Console, FlashIdAndErase) {
    const vc::DeviceId id = vc::DefaultController();
    vc::SetFlash(id, 77, 0x12);
    EXPECT_EQ(Velmo({"flash", "id"}), kExitOk);
    EXPECT_EQ(m_out.str(), "flash signature 0x14: 2097152 bytes (16 Mbit)\n");
    // Reading the signature must leave the contents alone; the same byte then shows that the erase
    // took effect.
    EXPECT_EQ(vc::GetFlash(id, 77), 0x12);
    EXPECT_EQ(Velmo({"flash", "erase"}), kExitOk);
    EXPECT_EQ(vc::GetFlash(id, 77), 0xFF);
    EXPECT_EQ(Velmo({"flash", "burn"}), kExitUsage);
}

TEST_F(Console, FlashRefusesAnImageLargerThanTheChip) {
    const vc::DeviceId id = vc::DefaultController();
    vc::SetFlash(id, 0, 0x00);
    const std::string path = File("big.bin", "");
    // Growing an empty file gives the size needed without building the data in memory; the added
    // bytes read as zero.
    std::filesystem::resize_file(path, vc::kFlashBytes + 1);
    EXPECT_EQ(Velmo({"flash", "write", path}), kExitFailed);
    EXPECT_EQ(m_err.str(), "velmo flash: " + path +
                               " is larger than the chip's 2097152 bytes; nothing was "
                               "erased or written\n");
    // Byte 0 was set to 0x00 beforehand, and an erase would have made it 0xFF. Its old value shows
    // that the size is checked before the chip is touched.
    EXPECT_EQ(vc::GetFlash(id, 0), 0x00);

    // The limit itself is allowed: 2097152 bytes are exactly 8192 pages of 256.
    std::filesystem::resize_file(path, vc::kFlashBytes);
    EXPECT_EQ(Velmo({"flash", "write", path}), kExitOk);
    EXPECT_NE(m_out.str().find("wrote 2097152 bytes in 8192 pages"), std::string::npos) << m_out.str();
}

TEST_F(Console, FlashWithoutAChipSaysSo) {
    // The failure is armed for good, so repeating the read would not help. The message is expected
    // in the output, not on the error stream.
    vc::InjectStatus(vc::DefaultController(), vc::Call::Read, FT_IO_ERROR, vc::kForever);
    EXPECT_EQ(Velmo({"flash", "id"}), kExitFailed);
    EXPECT_EQ(m_out.str().rfind("velmo flash: the signature read failed: error ", 0), 0u) << m_out.str();
}

// Arms a failed write just before one page goes out.
class FailingPage : public FlashProgress {
public:
    FailingPage(vc::DeviceId id, size_t page) : m_id(id), m_page(page) {}
    // Relies on ProgramImage reporting a page, counted from 0, before it writes it. The armed
    // failure then meets the write of that same page.
    void Page(size_t index, size_t, size_t, size_t) override {
        // One write fails and later ones would succeed. If the programming went on after the
        // failure, the bytes of page 3 would give it away.
        if (index == m_page) vc::InjectStatus(m_id, vc::Call::Write, FT_IO_ERROR, 1);
    }

private:
    vc::DeviceId m_id;
    size_t m_page;
};

TEST_F(Console, FlashStopsAtTheFirstFailingPage) {
    const vc::DeviceId id = vc::DefaultController();
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(VELMO_Open(0, &handle), RC_OK);
    // ProgramImage is called directly here and does not erase, so the test does it first. Bytes
    // that were not programmed can then be told by their 0xFF.
    ASSERT_EQ(VELMO_EraseChip(handle), RC_OK);
    const std::vector<uint8_t> image = Image(1024);
    FailingPage progress(id, 2);
    const FlashResult result = ProgramImage(handle, image, progress);
    VELMO_Close(handle);
    EXPECT_NE(result.code, RC_OK);
    EXPECT_EQ(result.failedPage, 2u);
    // Pages 0 and 1 cover the addresses up to 511. Page 2 failed and page 3 must not have been
    // tried, so the rest stays erased.
    for (uint32_t address = 0; address < 1024; ++address) {
        ASSERT_EQ(vc::GetFlash(id, address), address < 512 ? image[address] : 0xFF) << address;
    }
}

// Cuts every page program after the one at 0x000100 to 100 bytes, as a
// bridge that stops taking data would: seen through the trace sink, which
// reports each write as it is made.
void CutPagesAfterTheSecond(const d2xx::Transfer &transfer, void *context) {
    const std::vector<uint8_t> &bytes = transfer.out;
    // The sink sees the page at 0x000100 when its write is already made, so the cut applies from
    // the next write on and that page still arrives whole.
    if (transfer.call == d2xx::Call::Write && bytes.size() == 542 && bytes[21] == 0 && bytes[23] == 1) {
        vc::InjectShortWrite(*static_cast<vc::DeviceId *>(context), 100, vc::kForever);
    }
}

TEST_F(Console, FlashWriteNamesTheFirstFailingPage) {
    vc::DeviceId id = vc::DefaultController();
    const std::vector<uint8_t> image = Image(1000);
    const std::string path = File("image.bin", std::string(image.begin(), image.end()));
    // The sink gets the address of id as its context, so id must live until the sink is removed.
    d2xx::SetTraceSink(CutPagesAfterTheSecond, &id);
    const int status = Velmo({"flash", "write", path});
    // The sink is removed before the first check, so that a failed check cannot leave it behind
    // with a pointer to a dead local.
    d2xx::SetTraceSink(nullptr, nullptr);
    EXPECT_EQ(status, kExitFailed);
    // The page number counts from 0, and page 2 starts at 2 * 256 = 512, which is 0x200.
    EXPECT_NE(m_out.str().find("\nvelmo flash: page 2 (address 0x000200) failed: error 4 RC_TRANSFER_FAILED"),
              std::string::npos)
        << m_out.str();
    EXPECT_EQ(m_out.str().find("wrote"), std::string::npos) << m_out.str();
    for (uint32_t address = 0; address < 1000; ++address) {
        ASSERT_EQ(vc::GetFlash(id, address), address < 512 ? image[address] : 0xFF) << address;
    }
}

// Ctrl-C while page `page` is on its way.
class InterruptAtPage : public FlashProgress {
public:
    // Keeps a reference to the harness, which must outlive this object; the test below declares
    // the harness first.
    InterruptAtPage(testing::InterruptHarness &harness, size_t page) : m_harness(harness), m_page(page) {}
    void Page(size_t index, size_t, size_t, size_t) override {
        if (index == m_page) m_harness.Interrupt();
    }

private:
    testing::InterruptHarness &m_harness;
    size_t m_page;
};

TEST_F(Console, FlashCtrlCStopsBeforeTheNextPage) {
    testing::InterruptHarness harness;
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(VELMO_Open(0, &handle), RC_OK);
    ASSERT_EQ(VELMO_EraseChip(handle), RC_OK);
    const std::vector<uint8_t> image = Image(1024);
    InterruptAtPage progress(harness, 1);
    // The interrupt comes during page 1, which is still finished before the loop stops. That makes
    // two pages written, and no page is left half programmed.
    const FlashResult result = ProgramImage(handle, image, progress);
    VELMO_Close(handle);
    EXPECT_TRUE(result.interrupted);
    // An interrupt is told by its own flag and is not an error, so the code stays RC_OK.
    EXPECT_EQ(result.code, RC_OK);
    EXPECT_EQ(result.pagesWritten, 2u);
    for (uint32_t address = 0; address < 1024; ++address) {
        ASSERT_EQ(vc::GetFlash(vc::DefaultController(), address), address < 512 ? image[address] : 0xFF) << address;
    }
}

}  // namespace
}  // namespace velmo::console
