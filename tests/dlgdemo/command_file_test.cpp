// Sending a command file: line ends, empty lines, no repetition.
#include "command_file.h"
#include "recording_library.h"

#include <QBuffer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dlgdemo {

using ::testing::ElementsAreArray;

namespace {

TEST(CommandFile, EachLineIsSentUnchangedOnChannelZero) {
    struct Case {
        const char *name;
        QByteArray bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "wr maxvel 50000 0\r\nwr accel 20000 0\r\n", {"WR0 wr maxvel 50000 0", "WR0 wr accel 20000 0"}},
        {"LF, last line without an end", "wr maxvel 1 0\nwr jerk 2 1", {"WR0 wr maxvel 1 0", "WR0 wr jerk 2 1"}},
        {"empty file", "", {}},
        {"blank line in the middle",
         "wr maxvel 1 0\n\r\nwr accel 2 0\n",
         {"WR0 wr maxvel 1 0", "WR0 ", "WR0 wr accel 2 0"}},
        {"a lone CR stays in its line", "wr maxvel 1 0\r", {"WR0 wr maxvel 1 0\r"}},
        {"a long line",
         QByteArray("wr maxvel 1 0 ") + QByteArray(5000, 'x') + "\n",
         {"WR0 wr maxvel 1 0 " + std::string(5000, 'x')}},
    };
    for (const Case &c : cases) {
        RecordingLibrary library;
        CommandLayer layer(library.Table());
        library.Watch(layer);
        layer.OpenDevice("Velmo Virtual Controller");
        library.Clear();
        QByteArray bytes = c.bytes;
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        SendCommandFile(file, layer);
        EXPECT_THAT(library.Lines(), ElementsAreArray(c.lines)) << c.name;
    }
}

TEST(CommandFile, RefusedLinesAndAFullFifoDoNotStopOrRepeat) {
    RecordingLibrary library;
    CommandLayer layer(library.Table());
    layer.OpenDevice("Velmo Virtual Controller");
    library.Clear();
    library.SetHook(
        [](const LibraryCall &call, int32_t *) -> std::optional<int32_t> { return call.line.empty() ? 7 : 10; });
    QByteArray bytes = "wr maxvel 1 0\n\nwr accel 2 0";
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    SendCommandFile(file, layer);
    EXPECT_THAT(library.Lines(), ElementsAreArray({"WR0 wr maxvel 1 0", "WR0 ", "WR0 wr accel 2 0"}));
}

// A file that reports more data than it can deliver (a read error half-way)
// ends the sending: no empty lines are sent for ever in place of the rest.
TEST(CommandFile, AReadErrorEndsTheFile) {
    class FailingFile final : public QIODevice {
    public:
        bool isSequential() const override { return false; }
        // After many failed reads it reports its end, so that a sender that
        // keeps reading fails this test instead of hanging it.
        qint64 size() const override { return m_failedReads < 1000 ? 100 : pos(); }

    protected:
        qint64 readData(char *data, qint64 maxSize) override {
            if (!m_served && maxSize >= m_line.size()) {
                m_served = true;
                std::copy(m_line.begin(), m_line.end(), data);
                return m_line.size();
            }
            ++m_failedReads;
            return -1;
        }
        qint64 writeData(const char *, qint64) override { return -1; }

    private:
        QByteArray m_line = "wr maxvel 1 0\n";
        bool m_served = false;
        int m_failedReads = 0;
    } file;
    RecordingLibrary library;
    CommandLayer layer(library.Table());
    layer.OpenDevice("Velmo Virtual Controller");
    library.Clear();
    file.open(QIODevice::ReadOnly);
    SendCommandFile(file, layer);
    EXPECT_THAT(library.Lines(), ElementsAreArray({"WR0 wr maxvel 1 0"}));
}

}  // namespace

}  // namespace dlgdemo
