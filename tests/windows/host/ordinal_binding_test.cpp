// velmodll.dll bound as a host binds it at run time: every export by its
// ordinal, the same function as by its name, the empty slots empty, and a
// write and a read through ordinal-bound functions on a virtual controller.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmo::test {
namespace {

// The tests look functions up in the loaded DLL by number and check three things: that each number
// leads to the same address as its name, that the unused numbers lead nowhere, and that functions
// found this way really drive a controller. This table and the list of empty slots below together
// cover 1 to 63 without gap or overlap, so an export that is added, moved or removed has to be
// changed here as well. The fixture loads the DLL before each test and releases it afterwards, so
// a looked-up pointer must not outlive its test.
const struct {
    int ordinal;
    const char *name;
} kExports[] = {
    {1, "VELMO_Open"},
    {2, "VELMO_OpenEx"},
    {3, "VELMO_ListDevices"},
    {4, "VELMO_Close"},
    {5, "VELMO_Purge"},
    {6, "VELMO_SetTimeouts"},
    {8, "VELMO_ResetDevice"},
    {9, "VELMO_SetFIFOByteData"},
    {10, "VELMO_GetWordData"},
    {11, "VELMO_SetWordData"},
    {12, "VELMO_SetParam"},
    {13, "VELMO_GetParam"},
    {14, "VELMO_SetParamUser"},
    {15, "VELMO_GetParamUser"},
    {16, "VELMO_WRParamStr"},
    {17, "VELMO_RDParamStr"},
    {18, "VELMO_LDParamStr"},
    {19, "VELMO_SetEventStr"},
    {20, "VELMO_WTParamStr"},
    {21, "VELMO_WaitForWSISSAME"},
    {22, "VELMO_WaitForRBFIFONotEmpty"},
    {23, "VELMO_WaitForRBFIFOEmpty"},
    {24, "VELMO_WaitForCDFIFONotHalfFull"},
    {25, "VELMO_WaitForRBFIFOHalfFull"},
    {26, "VELMO_SethWnd"},
    {27, "VELMO_Reset"},
    {28, "VELMO_StartIFIFO"},
    {31, "VELMO_GetParamOption"},
    {32, "VELMO_IsParamReadOnly"},
    {33, "VELMO_IsParamGev"},
    {34, "VELMO_IsVelmoParam"},
    {35, "VELMO_GetParamType"},
    {36, "VELMO_GetParamAddr"},
    {51, "VELMO_Read"},
    {52, "VELMO_Write"},
    {53, "VELMO_ReadProEEP"},
    {54, "VELMO_WriteProEEP"},
    {55, "VELMO_SetEEPROMBlock"},
    {56, "VELMO_EraseChip"},
    {58, "VELMO_EEPWaitForWrite"},
    {59, "VELMO_ReadID25"},
    {60, "VELMO_GetRom"},
    {61, "VELMO_SetRom"},
    {62, "VELMO_Reverse"},
};

constexpr int kEmptySlots[] = {7, 29, 30, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 57, 63};

// GetProcAddress takes an ordinal in place of the name when the pointer's high part is zero, which
// is the form MAKEINTRESOURCEA gives it. An ordinal without an export yields null.
FARPROC ByOrdinal(HMODULE module, int ordinal) { return GetProcAddress(module, MAKEINTRESOURCEA(ordinal)); }

template <typename Fn>
Fn Bind(HMODULE module, int ordinal) {
    // The casts check nothing, so Fn must be the export's true signature. A missing export comes
    // out as a null pointer, which the caller has to test for.
    return reinterpret_cast<Fn>(reinterpret_cast<void *>(ByOrdinal(module, ordinal)));
}

class OrdinalBinding : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = LoadLibraryA("velmodll.dll");
        ASSERT_NE(m_module, nullptr) << "LoadLibrary failed: " << GetLastError();
    }
    void TearDown() override {
        // TearDown runs even after a failed SetUp, when there is no module to release.
        if (m_module) FreeLibrary(m_module);
    }
    HMODULE m_module = nullptr;
};

TEST_F(OrdinalBinding, EveryExportIsAtItsOrdinalAndTheEmptySlotsStayEmpty) {
    for (const auto &e : kExports) {
        const FARPROC byOrdinal = ByOrdinal(m_module, e.ordinal);
        EXPECT_NE(byOrdinal, nullptr) << e.name << " @" << e.ordinal;
        // Two failed lookups would also compare equal, which is why the null check comes first.
        EXPECT_EQ(byOrdinal, GetProcAddress(m_module, e.name)) << e.name << " @" << e.ordinal;
    }
    for (const int ordinal : kEmptySlots) EXPECT_EQ(ByOrdinal(m_module, ordinal), nullptr) << "@" << ordinal;
}

TEST_F(OrdinalBinding, WriteAndReadThroughOrdinals) {
    vc::ResetAll();
    const vc::DeviceId id = vc::DefaultController();
    // decltype takes only the signature from the header; the address comes from the ordinal.
    const auto openEx = Bind<decltype(&VELMO_OpenEx)>(m_module, 2);
    const auto close = Bind<decltype(&VELMO_Close)>(m_module, 4);
    const auto setParam = Bind<decltype(&VELMO_SetParam)>(m_module, 12);
    const auto getParam = Bind<decltype(&VELMO_GetParam)>(m_module, 13);
    const auto wrParamStr = Bind<decltype(&VELMO_WRParamStr)>(m_module, 16);
    const auto rdParamStr = Bind<decltype(&VELMO_RDParamStr)>(m_module, 17);
    // A call through a null pointer would crash the whole test program, so a missing export ends
    // the test here.
    ASSERT_TRUE(openEx && close && setParam && getParam && wrParamStr && rdParamStr);

    char serial[] = "VV000001";
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(openEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &handle), RC_OK);
    uint16_t word = 0xBEEF;
    EXPECT_EQ(setParam(handle, 2, 5, &word, ACCESS_16, 0), RC_OK);
    // Looks at the controller's memory directly, so an error in writing cannot be hidden by a
    // matching one in reading.
    EXPECT_EQ(vc::GetParam(id, 2, 5), 0xBEEF);
    uint16_t back = 0;
    EXPECT_EQ(getParam(handle, 2, 5, &back, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(back, 0xBEEF);

    // The same round trip once more through the text functions, where the library has to find the
    // address and width from the name.
    EXPECT_EQ(wrParamStr(handle, "wr maxvel 20000 1", 0), RC_OK);
    int32_t value = 0;
    EXPECT_EQ(rdParamStr(handle, "rd maxvel 1", &value, 0), RC_OK);
    EXPECT_EQ(value, 20000);
    EXPECT_EQ(close(handle), RC_OK);
}

}  // namespace
}  // namespace velmo::test
