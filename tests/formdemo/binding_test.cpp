// Binding velmodll by name: a missing library or function is named, and the
// program stops. Runs without a QApplication, so the stop prints instead of
// showing a box.
#include "library_binding.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace formdemo {
namespace {

TEST(FindExport, NamesTheMissingLibrary)
{
    QString error;
    EXPECT_EQ(FindExport({"/nonexistent/libvelmodll.so", "libvelmodll-none.so"}, "VELMO_Open", &error),
              nullptr);
    EXPECT_TRUE(error.contains("libvelmodll.so")) << error.toStdString();
}

TEST(FindExport, NamesTheMissingFunction)
{
    QString error;
    EXPECT_EQ(FindExport({"/nonexistent/libvelmodll.so", "libc.so.6"}, "VELMO_Nothing", &error), nullptr);
    EXPECT_TRUE(error.contains("VELMO_Nothing")) << error.toStdString();
    EXPECT_TRUE(error.contains("libc.so.6")) << error.toStdString();
}

TEST(FindExport, TakesTheFirstLocationThatLoads)
{
    QString error;
    EXPECT_NE(FindExport({"/nonexistent/libvelmodll.so", "libc.so.6"}, "strlen", &error), nullptr);
}

TEST(LibraryLocations, BesideTheExecutableThenTheSearchPath)
{
    const QStringList locations = LibraryLocations();
    ASSERT_EQ(locations.size(), 2);
    EXPECT_TRUE(locations[0].endsWith("/libvelmodll.so"));
    EXPECT_EQ(locations[1], "libvelmodll.so");
}

TEST(LibraryTableDeathTest, StopsAtTheFirstCallWhenTheLibraryIsMissing)
{
    // This test program has no copy of the library beside it and none on
    // the search path.
    EXPECT_EXIT(LibraryTable().Close(nullptr), ::testing::ExitedWithCode(EXIT_FAILURE),
                "libvelmodll.so");
}

}  // namespace
}  // namespace formdemo
