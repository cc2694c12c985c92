// Binding velmodll by name: a missing library or function is named, and the
// program stops. Runs without a QApplication, so the stop prints instead of
// showing a box.
#include "library_binding.h"
#include "messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <dlfcn.h>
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

TEST(LibraryLocations, BesideTheExecutableThenThePrefixThenTheSearchPath) {
    int argc = 1;
    char name[] = "formdemo_binding_tests";
    char *argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);  // the program has one when it binds
    const QString directory = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    ASSERT_FALSE(directory.isEmpty());
    EXPECT_EQ(LibraryLocations(),
              (QStringList{directory + "/libvelmodll.so.1", directory + "/../" VELMO_INSTALL_LIBDIR "/libvelmodll.so.1",
                           "libvelmodll.so.1"}));
}

// Installed under a prefix that is not on the search path (the libraries
// in P/lib, or P/lib/<multiarch> for a Debian build), the program in P/bin
// binds the library of its own prefix.
TEST(LibraryLocations, FindTheLibraryOfTheProgramsPrefix) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(VELMO_INSTALL_LIBDIR));
    const QString installed = prefix.filePath(VELMO_INSTALL_LIBDIR "/libvelmodll.so.1");
    ASSERT_TRUE(QFile::copy(VELMO_BUILT_LIBRARY, installed));

    QString error;
    const QFunctionPointer found = FindExport(LibraryLocations(prefix.filePath("bin")), "VELMO_Open", &error);
    ASSERT_NE(found, nullptr) << error.toStdString();
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void *>(found), &info), 0);
    EXPECT_EQ(QFileInfo(info.dli_fname).canonicalFilePath(), QFileInfo(installed).canonicalFilePath());
}

TEST(LibraryTableDeathTest, StopsAtTheFirstCallWhenTheLibraryIsMissing) {
    // Without an application object the program's own directory is unknown
    // (and the copy the end-to-end tests keep there goes unseen), so only
    // the search path is tried, and the library is not on it.
    EXPECT_EXIT(LibraryTable().Close(nullptr), ::testing::ExitedWithCode(EXIT_FAILURE), "libvelmodll.so.1");
}

}  // namespace
}  // namespace formdemo
