// Either DLL stands in for the other: velmodll.dll, loaded from a folder
// where the stand-in for the vendor's driver sits as velmo_d2xx.dll, binds
// its FT_* imports to it by their plain names and drives its bridge. This
// program links neither of our DLLs, so nothing else answers.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "standin_ftd2xx.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace velmo::test {
namespace {

// The folder beside the programs' folder that holds the two copies.
std::wstring CopiesFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L"\\/"));
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + L"standin_as_d2xx";
}

template <typename Fn>
Fn ByOrdinal(HMODULE module, int ordinal) {
    return reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

TEST(StandinAsD2xx, VelmodllDrivesTheVendorsDriverInOurPlace) {
    const std::wstring library = CopiesFolder() + L"\\velmodll.dll";
    const HMODULE velmodll = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(velmodll, nullptr) << "LoadLibrary failed: " << GetLastError();
    const HMODULE driver = GetModuleHandleA("velmo_d2xx.dll");
    ASSERT_NE(driver, nullptr);
    const auto state =
        reinterpret_cast<standin::StateEntry>(reinterpret_cast<void *>(GetProcAddress(driver, "Standin_State")));
    ASSERT_NE(state, nullptr) << "velmodll.dll bound to another velmo_d2xx.dll than the stand-in";
    standin::State &s = *state();
    s = {};
    s.bridges = 1;
    std::strcpy(s.bridge[0].description, "Velmo Bridge A");
    std::strcpy(s.bridge[0].serial, "VS000001");

    const auto openEx = ByOrdinal<decltype(&VELMO_OpenEx)>(velmodll, 2);
    const auto close = ByOrdinal<decltype(&VELMO_Close)>(velmodll, 4);
    const auto reset = ByOrdinal<decltype(&VELMO_Reset)>(velmodll, 27);
    ASSERT_TRUE(openEx && close && reset);
    char description[] = "Velmo Bridge A";
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(openEx(description, FT_OPEN_BY_DESCRIPTION, &handle), RC_OK);
    EXPECT_EQ(reset(handle), RC_OK);
    EXPECT_EQ(close(handle), RC_OK);
    EXPECT_EQ(std::vector<std::string>(s.call, s.call + s.calls),
              (std::vector<std::string>{"FT_OpenEx 2 Velmo Bridge A", "FT_Write #1 64 7f 00 5a", "FT_Close #1"}));
}

}  // namespace
}  // namespace velmo::test
