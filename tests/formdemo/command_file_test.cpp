// Splitting command files into lines, and files that cannot be read.
#include "command_file.h"
#include "prompts.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace formdemo {
namespace {

// A line end closes a line instead of separating two, so a final end adds no empty line, yet
// "\r\n" alone gives one. CR LF counts as a single end, while "\n\r" is two and leaves an empty
// line between "a" and "b".
TEST(CommandFileLines, LineEnds) {
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"crlf", "wr a 1 0\r\nwr b 2 0\r\n", {"wr a 1 0", "wr b 2 0"}},
        {"blank line kept", "wr a 1 0\r\n\r\n", {"wr a 1 0", ""}},
        {"cr only", "wr a 1 0\rwr b 2 0", {"wr a 1 0", "wr b 2 0"}},
        {"lf only", "wr a 1 0\nwr b 2 0\n", {"wr a 1 0", "wr b 2 0"}},
        {"lf then cr is two ends", "a\n\rb", {"a", "", "b"}},
        {"no end at the end", "wr a 1 0", {"wr a 1 0"}},
        {"empty file", "", {}},
        {"only an end", "\r\n", {""}},
        {"blanks kept", "  wr a 1 0  \r\n", {"  wr a 1 0  "}},
    };
    for (const auto &c : cases) EXPECT_EQ(CommandFileLines(c.bytes), c.lines) << c.name;
}

TEST(ReadCommandFile, MissingFileOrDirectoryIsUnreadable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Failure shows as an empty optional, which callers can tell apart from a list without lines.
    EXPECT_FALSE(ReadCommandFile(dir.filePath("none.txt")).has_value());
    EXPECT_FALSE(ReadCommandFile(dir.path()).has_value());

    QFile file(dir.filePath("ok.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("wr maxvel 100 0\r\n");
    // Closing flushes QFile's write buffer; without it the read below could find the file still
    // empty.
    file.close();
    EXPECT_EQ(ReadCommandFile(file.fileName()), QStringList{"wr maxvel 100 0"});
}

TEST(NameFilters, PairsOfDescriptionAndPattern) {
    // Pieces between bars pair up, and the closing bar starts no third pair.
    EXPECT_EQ(NameFilters("txt(*.TXT)|*.txt|All Files (*.*)|*.*|"),
              (QStringList{"txt(*.TXT) (*.txt)", "All Files (*.*) (*.*)"}));
}

}  // namespace
}  // namespace formdemo
