// The whole real-bridge path: velmodll, the FT_* layer, libftdi1, libusb,
// the emulated usbfs and a bridge whose far side is a virtual controller in
// another process. The same library calls on an in-process virtual
// controller must give the same results and the same bytes on the wire.
#include "bridge_fixture.h"
#include "controller_process.h"
#include "velmodll.h"

#include <cstdint>
#include <functional>

namespace velmo::usbemu {
namespace {

using Results = std::vector<int64_t>;  // result codes and values, in call order

struct Example {
    const char *name;
    std::function<Results(FT_HANDLE)> run;
    Results expected;
};

const Example kExamples[] = {
    {"16-bit write, read back",
     [](FT_HANDLE h) {
         uint16_t value = 0x1234, back = 0;
         const int32_t wrote = VELMO_SetParam(h, 2, 400, &value, ACCESS_16, 0);
         const int32_t read = VELMO_GetParam(h, 2, 400, &back, ACCESS_16, 0);
         return Results{wrote, read, back};
     },
     {RC_OK, RC_OK, 0x1234}},
    {"32-bit read",
     [](FT_HANDLE h) {
         int32_t value = -123456, back = 0;
         const int32_t wrote = VELMO_SetParam(h, 1, 420, &value, ACCESS_32, 0);
         const int32_t read = VELMO_GetParam(h, 1, 420, &back, ACCESS_32, 0);
         return Results{wrote, read, back};
     },
     {RC_OK, RC_OK, -123456}},
    {"block load of 20 words",
     [](FT_HANDLE h) {
         std::vector<uint16_t> words(20);
         for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(1000 + 7 * i);
         const int32_t wrote = VELMO_SetParam(h, 0, 360, words.data(), ACCESS_BLOCK + 20, 0);
         uint16_t last = 0;
         const int32_t read = VELMO_GetParam(h, 0, 379, &last, ACCESS_16, 0);
         return Results{wrote, read, last};
     },
     {RC_OK, RC_OK, 1000 + 7 * 19}},
    {"ROM word",
     [](FT_HANDLE h) {
         int32_t rc = -1;
         const int32_t set = VELMO_SetRom(h, 5, 0xBEEF);
         const uint16_t word = VELMO_GetRom(h, 5, &rc);
         return Results{set, word, rc};
     },
     {RC_OK, 0xBEEF, RC_OK}},
    {"flash page",
     [](FT_HANDLE h) {
         std::vector<uint8_t> page(256);
         for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(255 - i);
         int32_t rc = -1;
         const uint8_t id = VELMO_ReadID25(h, &rc);
         const int32_t programmed = VELMO_SetEEPROMBlock(h, 0x010000, 0x010100, page.data());
         const int32_t waited = VELMO_EEPWaitForWrite(h);
         return Results{id, rc, programmed, waited};
     },
     {vc::kFlashSignature, RC_OK, RC_OK, RC_OK}},
};

class FullStack : public EmulatedBridge {
protected:
    void SetUp() override {
        EmulatedBridge::SetUp();
        m_bridge = &Plug(Single());
        ASSERT_TRUE(m_controller.Running());
        m_bridge->SetPeer(0, &m_controller);
        m_local = vc::AddController(vc::DeviceInfo{});
        vc::SetClockMode(m_local, vc::ClockMode::Manual);
        ASSERT_EQ(VELMO_OpenEx(const_cast<char *>("EMU00001"), FT_OPEN_BY_SERIAL_NUMBER, &m_viaBridge), RC_OK);
        ASSERT_EQ(VELMO_OpenEx(const_cast<char *>("VV000001"), FT_OPEN_BY_SERIAL_NUMBER, &m_inProcess), RC_OK);
        for (FT_HANDLE h : {m_viaBridge, m_inProcess}) ASSERT_EQ(VELMO_SetTimeouts(h, 0, 1000), RC_OK);
        vc::ClearLog(m_local);
    }
    void TearDown() override {
        VELMO_Close(m_viaBridge);
        VELMO_Close(m_inProcess);
        m_bridge->SetPeer(0, nullptr);
        EmulatedBridge::TearDown();
    }
    // Both paths wrote the same bytes in the same writes, and the controller
    // behind the bridge saw no protocol error.
    void ExpectTheSameWire() {
        vc::ProtocolErrors errors;
        const std::vector<vc::Transfer> remote = m_controller.Writes(errors);
        const std::vector<vc::Transfer> local = vc::Writes(vc::GetLog(m_local));
        ASSERT_EQ(remote.size(), local.size());
        for (size_t i = 0; i < local.size(); ++i) EXPECT_EQ(remote[i].out, local[i].out) << "write " << i;
        const std::vector<vc::Frame> frames = vc::DecodeFrames(local);
        const std::vector<vc::Frame> remoteFrames = vc::DecodeFrames(remote);
        ASSERT_EQ(remoteFrames.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(remoteFrames[i].words, frames[i].words) << "frame " << i;
        EXPECT_FALSE(frames.empty());
        const uint32_t counts[] = {errors.unknownOpcode, errors.truncatedCommand, errors.emptyRbRead,
                                   errors.badChecksum,   errors.unknownAddress,   errors.cdOverflow,
                                   errors.rbOverflow};
        for (uint32_t count : counts) EXPECT_EQ(count, 0u);
    }

    ControllerProcess m_controller{USB_EMU_CONTROLLER};
    Bridge *m_bridge = nullptr;
    vc::DeviceId m_local = vc::kNoDevice;
    FT_HANDLE m_viaBridge = nullptr;
    FT_HANDLE m_inProcess = nullptr;
};

TEST_F(FullStack, TheWorkedExamplesGiveTheSameResultsAndFrames) {
    for (const Example &e : kExamples) {
        EXPECT_EQ(e.run(m_inProcess), e.expected) << e.name;
        EXPECT_EQ(e.run(m_viaBridge), e.expected) << e.name;
    }
    ExpectTheSameWire();
}

// Replies that come a byte per IN transfer are collected by each FT_Read.
TEST_F(FullStack, ShortTransfersChangeNothing) {
    m_bridge->LimitInTransfer(0, 1);
    ASSERT_EQ(VELMO_SetTimeouts(m_viaBridge, 1000, 1000), RC_OK);  // a read ends once it has its bytes
    for (const Example &e : kExamples) EXPECT_EQ(e.run(m_viaBridge), e.run(m_inProcess)) << e.name;
    ExpectTheSameWire();
}

// A bridge that stops answering reads is a controller whose replies never
// come: the library gives the same codes either way, and both recover alike.
TEST_F(FullStack, AStalledBridgeFailsLikeAControllerThatNeverAnswers) {
    int32_t local = 0, remote = 0;
    vc::InjectStatus(m_local, vc::Call::Read, FT_OK, vc::kForever, false);
    m_bridge->SetStalled(0, true);
    const int32_t localRc = VELMO_GetParam(m_inProcess, 0, 120, &local, ACCESS_32, 0);
    EXPECT_EQ(VELMO_GetParam(m_viaBridge, 0, 120, &remote, ACCESS_32, 0), localRc);
    EXPECT_NE(localRc, RC_OK);
    vc::InjectStatus(m_local, vc::Call::Read, FT_OK, 0, false);
    m_bridge->SetStalled(0, false);
    for (const Example &e : kExamples) EXPECT_EQ(e.run(m_viaBridge), e.run(m_inProcess)) << e.name;
    ExpectTheSameWire();
}

// A frame write the bridge takes only 8 bytes of (a write time-out): the
// controller holds the frame's first word, and the library makes up the
// rest with words that fail the checksum. The bridge stalls them too, so
// they go out first in the next call, once it takes writes again. The
// controller drops that one frame and every call after it is clean.
TEST_F(FullStack, AFrameTheBridgeTakesInPartLeavesTheControllerInStep) {
    ASSERT_EQ(VELMO_SetTimeouts(m_viaBridge, 1000, 20), RC_OK);  // a stalled write ends after 20 ms
    m_bridge->AcceptOnly(0, 3 + 8);                              // the CD status read, 8 bytes of the frame
    uint16_t value = 1000;
    EXPECT_EQ(VELMO_SetParam(m_viaBridge, 2, 5, &value, ACCESS_16, 0), RC_TRANSFER_FAILED);
    m_bridge->AcceptOnly(0, SIZE_MAX);
    ASSERT_EQ(VELMO_SetTimeouts(m_viaBridge, 1000, 1000), RC_OK);
    for (const Example &e : kExamples) EXPECT_EQ(e.run(m_viaBridge), e.expected) << e.name;
    vc::ProtocolErrors errors;
    m_controller.Writes(errors);
    EXPECT_EQ(errors.badChecksum, 1u);
    EXPECT_EQ(errors.truncatedCommand, 1u);  // the 3 bytes of the frame's value
    EXPECT_EQ(errors.unknownOpcode + errors.emptyRbRead + errors.unknownAddress + errors.cdOverflow + errors.rbOverflow,
              0u);
}

}  // namespace
}  // namespace velmo::usbemu
