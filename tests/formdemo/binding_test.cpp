// Binding velmodll by name: a missing library or function is named, and the
// program stops. Runs without a QApplication, so the stop prints instead of
// showing a box.
#include "library_binding.h"
#include "messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace formdemo {
namespace {

TEST(FindExport, NamesTheMissingLibrary) {
    QString error;
    EXPECT_EQ(FindExport({"/nonexistent/libvelmodll.so", "libvelmodll-none.so"}, "VELMO_Open", &error), nullptr);
    EXPECT_TRUE(error.contains("libvelmodll.so")) << error.toStdString();
}

TEST(FindExport, NamesTheMissingFunction) {
    QString error;
    EXPECT_EQ(FindExport({"/nonexistent/libvelmodll.so", "libc.so.6"}, "VELMO_Nothing", &error), nullptr);
    EXPECT_TRUE(error.contains("VELMO_Nothing")) << error.toStdString();
    EXPECT_TRUE(error.contains("libc.so.6")) << error.toStdString();
}

// A library file that is there but does not load is not "missing": the
// message names that file and the loader's reason.
TEST(FindExport, NamesAFileThatIsThereButDoesNotLoad) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString broken = folder.filePath("libvelmodll.so");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();

    QString error;
    EXPECT_EQ(FindExport({broken, "libvelmodll-none.so"}, "VELMO_Open", &error), nullptr);
    EXPECT_TRUE(error.contains(broken)) << error.toStdString();
    EXPECT_FALSE(error.contains(LibraryMissing("libvelmodll.so"))) << error.toStdString();
    EXPECT_GT(error.size(), LibraryNotLoaded(broken, QString()).size()) << "no reason given: " << error.toStdString();

    // A copy further on that loads is still taken.
    EXPECT_NE(FindExport({broken, "libc.so.6"}, "strlen", &error), nullptr);
}

TEST(FindExport, TakesTheFirstLocationThatLoads) {
    QString error;
    EXPECT_NE(FindExport({"/nonexistent/libvelmodll.so", "libc.so.6"}, "strlen", &error), nullptr);
}

TEST(LibraryLocations, BesideTheExecutableThenTheSearchPath) {
    int argc = 1;
    char name[] = "formdemo_binding_tests";
    char *argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);  // the program has one when it binds
    const QString directory = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    ASSERT_FALSE(directory.isEmpty());
    EXPECT_EQ(LibraryLocations(), (QStringList{directory + "/libvelmodll.so.1", "libvelmodll.so.1"}));
}

TEST(LibraryTableDeathTest, StopsAtTheFirstCallWhenTheLibraryIsMissing) {
    // Without an application object the program's own directory is unknown
    // (and the copy the end-to-end tests keep there goes unseen), so only
    // the search path is tried, and the library is not on it.
    EXPECT_EXIT(LibraryTable().Close(nullptr), ::testing::ExitedWithCode(EXIT_FAILURE), "libvelmodll.so.1");
}

}  // namespace
}  // namespace formdemo
