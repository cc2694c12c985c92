// Binding velmodll by name: a missing library or function is named, and the
// program stops. Runs without a QApplication, so the stop prints instead of
// showing a box.
#include "library_binding.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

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
