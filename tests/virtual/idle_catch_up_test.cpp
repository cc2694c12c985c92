// A controller's time run in one step gives the same state as the same time
// run tick by tick: the ticks that change nothing are passed over in bulk,
// and only those.
#include "default_controller.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::vc::test {
namespace {

constexpr uint64_t kTick = 250;  // µs

struct Line {
    const char *text;
    int channel;  // 1 queues the line; -1 sends it as a wt line
};

// Every parameter word of every axis, and the device time.
std::vector<uint32_t> State(DeviceId id) {
    std::vector<uint32_t> words;
    for (int axis = 0; axis < kAxes; ++axis)
        for (int address = 0; address < kParamWords; ++address) words.push_back(GetParam(id, axis, address));
    words.push_back(uint32_t(DeviceTimeMicros(id)));
    return words;
}

// The lines on a fresh controller, then `micros` of device time in steps
// of `step`.
std::vector<uint32_t> RunLines(const std::vector<Line> &lines, uint64_t micros, uint64_t step) {
    const DeviceId id = velmo::test::FreshDefaultController();
    FT_HANDLE handle = nullptr;
    char serial[] = "VV000001";
    EXPECT_EQ(VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &handle), RC_OK);
    for (const Line &line : lines) {
        const int32_t rc =
            line.channel < 0 ? VELMO_WTParamStr(handle, line.text) : VELMO_WRParamStr(handle, line.text, line.channel);
        EXPECT_EQ(rc, RC_OK) << line.text;
    }
    for (uint64_t done = 0; done < micros; done += step) AdvanceClock(id, step);
    std::vector<uint32_t> state = State(id);
    VELMO_Close(handle);
    return state;
}

TEST(IdleCatchUpTest, OneStepEndsWhereTickByTickDoes) {
    struct Case {
        const char *name;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"idle", {}},
        {"a move that ends early in the span", {{"wr tgpos 5000 0", 0}, {"wr mov -1 0", 0}}},
        // Less than a count per tick: some ticks change no word.
        {"a slow move", {{"wr maxvel 100 0", 0}, {"wr tgpos 200 0", 0}, {"wr mov -1 0", 0}}},
        {"a queued move behind a profile wait",
         {{"wr tgpos 4000 0", 1},
          {"wr mov -1 0", 1},
          {"wr waitfilt -1 0", 1},
          {"wr waitequ -1 0", 1},
          {"wt proffin 0", -1},
          {"wr tgpos 1234 1", 1},
          {"wr mov -1 1", 1}}},
        {"a queued line behind a delay",
         {{"wr delayus 700000", 1},
          {"wr waitfilt 1h", 1},
          {"wr waitequ 1h", 1},
          {"wt delayout", -1},
          {"wr tgpos 99 1", 1}}},
        {"a wait that never passes", {{"wr waitfilt 1h", 1}, {"wr waitequ 0", 1}, {"wt delayout", -1}}},
        {"followers geared to a moving master",
         {{"wr profile 3 1", 0},
          {"wr follow 0 1", 0},
          {"wr gear &pos 1", 0},
          {"wr ratio 1073741824 1", 0},
          {"wr profile 3 2", 0},
          {"wr follow 1 2", 0},
          {"wr gear &pos 2", 0},
          {"wr ratio -536870912 2", 0},
          {"wr profile 1 0", 0},
          {"wr tgpos 3000 0", 0},
          {"wr mov -1 0", 0}}},
    };
    constexpr uint64_t kSpan = 3000000;  // 3 s
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> oneStep = RunLines(c.lines, kSpan, kSpan);
        const std::vector<uint32_t> tickByTick = RunLines(c.lines, kSpan, kTick);
        ASSERT_EQ(oneStep.size(), tickByTick.size());
        for (size_t i = 0; i < oneStep.size(); ++i)
            ASSERT_EQ(oneStep[i], tickByTick[i]) << "axis " << i / kParamWords << ", word " << i % kParamWords;
    }
}

}  // namespace
}  // namespace velmo::vc::test
