/*
 * Runs one fuzz input through a text export of the library against a virtual controller, and
 * aborts when the result code, the traffic and the language's own check do not fit together.
 * RunOne resets the shared controller, makes the call, then decodes the transfer log into frames.
 * Each frame is compared with the parameters and axes that a separate, simple scan finds in the
 * text. After that the language's check must agree with the export, and event programs get a
 * further check of their frame order. A broken rule ends in Fail, whose abort the fuzzer sees as a
 * crash.
 */
#include "fuzz_harness.h"

#include "default_controller.h"
#include "velmo/protocol/event_areas.h"
#include "velmo/protocol/frames.h"
#include "velmo/language/checks.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace velmo::fuzz {
namespace {

// Two views of one controller: the id serves to reset it and read its log, the handle is what the
// exports take.
struct Device {
    vc::DeviceId id = vc::kNoDevice;
    FT_HANDLE handle = nullptr;
};

// The controller is created and opened on the first call only, and the same handle then serves all
// later inputs. It must exist before the open, which looks it up by description.
Device &TheDevice() {
    static Device device = [] {
        Device d;
        d.id = test::FreshDefaultController();
        char description[] = "Velmo Virtual Controller";
        if (VELMO_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &d.handle) != RC_OK) {
            std::fprintf(stderr, "fuzz: cannot open the virtual controller\n");
            std::abort();
        }
        return d;
    }();
    return device;
}

// Control never comes back from here, so the checks after a call to Fail can rely on the tested
// condition.
[[noreturn]] void Fail(const std::string &text, const std::string &why) {
    std::fprintf(stderr, "fuzz: %s\n  input: \"%s\"\n", why.c_str(), text.c_str());
    std::abort();
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What the text names, as far as the wire may show it.
struct Named {
    std::set<int> addresses16;  // addresses of named one-word parameters
    std::set<int> addresses32;  // addresses of named two-word parameters
    std::set<int> axes{0};      // 0 and every single-digit token 0..7
};

// Collects more than the text strictly means, since it ignores the position of a token: "wr tgpos
// 5 0" gives axes 0 and 5, although 5 is a value. The checks built on it can therefore miss a
// wrong axis but do not reject a right one for that reason.
Named NamesIn(const std::string &text) {
    Named named;
    std::string token;
    // Runs one step past the end so that the last token is closed even without a separator after
    // it.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsSeparator(text[i])) {
            token += text[i];
            continue;
        }
        if (token.size() == 1 && token[0] >= '0' && token[0] <= '7') {
            named.axes.insert(token[0] - '0');
        }
        // A longer token that starts with "&" is blanked and so never counts as a parameter name.
        const std::string name = token.size() > 1 && token[0] == '&' ? std::string() : token;
        if (!name.empty() && VELMO_IsVelmoParam(name.c_str())) {
            // Types 4 and 5 are the two-word parameters; other types count as one word.
            const int32_t type = VELMO_GetParamType(name.c_str());
            (type == 4 || type == 5 ? named.addresses32 : named.addresses16).insert(VELMO_GetParamAddr(name.c_str()));
        }
        token.clear();
    }
    return named;
}

// The frame must have the kind of its export and a width that matches a named parameter at that
// address. Trigger and Load accept either width. Event words are not named in the text, so only
// their kind is tested here and EventWordFits tests their address.
bool KindFits(TextExport which, const vc::Frame &frame, const Named &named) {
    const bool is16 = named.addresses16.count(frame.address) != 0;
    const bool is32 = named.addresses32.count(frame.address) != 0;
    using K = vc::FrameKind;
    switch (which) {
    case TextExport::Write: return (frame.kind == K::Write16 && is16) || (frame.kind == K::Write32 && is32);
    case TextExport::Read: return (frame.kind == K::Read16 && is16) || (frame.kind == K::Read32 && is32);
    case TextExport::Trigger: return frame.kind == K::Trigger && (is16 || is32) && frame.channel == 1;
    case TextExport::Load:
        return frame.kind == K::Block && (is16 || is32) && frame.data.size() <= size_t(kMaxBlockWords);
    case TextExport::Event: return frame.kind == K::Write16;
    }
    return false;
}

// Event programs: enable word, then the slots a program may use; global words
// on axis 0, axis words on axes 0..3.
bool InArea(int address, const EventArea &area) {
    // The slot range is half open: firstWord belongs to it, the word just after the last slot does
    // not.
    return address == area.enableWord ||
           (address >= area.firstWord && address < area.firstWord + kMaxInstructions * kInstructionWords);
}

bool EventWordFits(const vc::Frame &frame) {
    if (InArea(frame.address, kGlobalEventArea)) return frame.axis == 0;
    if (InArea(frame.address, kAxisEventArea)) return frame.axis <= kMaxEventAxis;
    return false;
}

// A full load is a zero to the enable word, the instruction words, then the instruction count to
// the same enable word.
void CheckEvent(const std::string &text, int32_t rc, const std::vector<vc::Frame> &frames) {
    // Silence is right only for a text refused before loading began.
    if (frames.empty()) {
        if (rc != RC_BAD_ARGUMENT) Fail(text, "an accepted program sent no frame");
        return;
    }
    const vc::Frame &first = frames.front();
    if (first.data != std::vector<uint16_t>{0} ||
        (first.address != kAxisEventArea.enableWord && first.address != kGlobalEventArea.enableWord)) {
        Fail(text, "a program load that does not start by zeroing its enable word");
    }
    // A program stays on one axis and one channel, those of its first frame.
    for (const vc::Frame &frame : frames) {
        if (!EventWordFits(frame) || frame.axis != first.axis || frame.channel != first.channel) {
            Fail(text, "an event word outside the program's area");
        }
    }
    if (rc == RC_OK) {
        // The two frames taken off are the opening zero and the closing count. Two instructions
        // thus need 2 * kInstructionWords + 2 frames and a final count of 2.
        const size_t instructions = (frames.size() - 2) / kInstructionWords;
        const vc::Frame &last = frames.back();
        if ((frames.size() - 2) % kInstructionWords != 0 || instructions > size_t(kMaxInstructions) ||
            last.address != first.address || last.data != std::vector<uint16_t>{static_cast<uint16_t>(instructions)}) {
            Fail(text, "an accepted program whose count does not match its frames");
        }
    } else if (rc == RC_BAD_ARGUMENT && frames.back().address == first.address && frames.size() > 1) {
        // A program refused midway must leave the enable word at zero. A single frame is exempt,
        // because the opening zero is then also the last frame.
        Fail(text, "a refused program wrote its count");
    }
}

// The language's own check must say what the export did: refuse exactly
// the texts it refused, and place the reason inside the text.
void CheckAgreement(TextExport which, const std::string &seen, int32_t rc, bool sentAnything) {
    using namespace velmo::language;
    Refusal why;
    LineFacts facts;
    bool accepted = false;
    switch (which) {
    case TextExport::Write: accepted = CheckLineAs(LineVerb::Write, seen.c_str(), facts, why); break;
    case TextExport::Read: accepted = CheckLineAs(LineVerb::Read, seen.c_str(), facts, why); break;
    case TextExport::Trigger: accepted = CheckLineAs(LineVerb::Trigger, seen.c_str(), facts, why); break;
    case TextExport::Load: accepted = CheckLineAs(LineVerb::Load, seen.c_str(), facts, why); break;
    case TextExport::Event: accepted = CheckEventProgram(seen.c_str(), why); break;
    }
    // Only RC_BAD_ARGUMENT counts as a refusal; with another error code the text itself must still
    // pass the check.
    const bool refused = rc == RC_BAD_ARGUMENT;
    if (accepted == refused) Fail(seen, "the language's check and the export disagree");
    if (accepted) {
        if (why.kind != RefusalKind::None) Fail(seen, "an accepted text with a reason");
        return;
    }
    if (why.kind == RefusalKind::None) Fail(seen, "a refusal without a reason");
    // This holds both ways: a PrefixNotAllowed program must have sent something, and one refused
    // for another reason must have sent nothing.
    if (which == TextExport::Event && (why.kind == RefusalKind::PrefixNotAllowed) != sentAnything) {
        Fail(seen, "a program refused while loading must be the one that sent frames");
    }
    // Offsets count from 0, lines and columns from 1, so offset 4 allows column 5 at most. A
    // reason may end exactly at the end of the text.
    if (why.offset < 0 || static_cast<size_t>(why.offset + why.length) > seen.size() || why.line < 1 ||
        why.column < 1 || why.column > why.offset + 1) {
        Fail(seen, "a reason placed outside the text");
    }
    char text[512];
    if (DescribeRefusal(why, text, sizeof text) == 0 || std::strlen(text) == 0) Fail(seen, "a reason without words");
}

}  // namespace

void RunOne(TextExport which, const uint8_t *data, size_t size) {
    Device &device = TheDevice();
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string seen = text.c_str();  // the library reads up to the first zero byte
    // The channel follows from the input length, 4 bytes giving 0 and 5 giving 1, so a saved input
    // repeats the same run.
    const int channel = static_cast<int>(size & 1);

    // Both steps must precede the call, or state and transfers of the previous input would be
    // judged with this one.
    vc::ResetController(device.id);
    vc::ClearLog(device.id);
    int32_t value[2] = {0, 0};
    int32_t rc = RC_OK;
    switch (which) {
    case TextExport::Write: rc = VELMO_WRParamStr(device.handle, text.c_str(), channel); break;
    case TextExport::Read: rc = VELMO_RDParamStr(device.handle, text.c_str(), value, channel); break;
    case TextExport::Trigger: rc = VELMO_WTParamStr(device.handle, text.c_str()); break;
    case TextExport::Load: rc = VELMO_LDParamStr(device.handle, text.c_str(), channel); break;
    case TextExport::Event: rc = VELMO_SetEventStr(device.handle, text.c_str(), channel); break;
    }
    // Codes 0, 1, 3, 4, 7, 8, 9, 10 and 12 pass.
    if (rc < 0 || rc > 12 || rc == 11 || rc == 2 || rc == 5 || rc == 6) {
        Fail(seen, "result code " + std::to_string(rc) + " from a text export");
    }

    const std::vector<vc::Transfer> log = vc::GetLog(device.id);
    for (const vc::Transfer &transfer : vc::Writes(log)) {
        if (transfer.out.size() > 1024) Fail(seen, "a write longer than the command buffer");
    }
    const vc::ProtocolErrors errors = vc::GetProtocolErrors(device.id);
    if (errors.unknownOpcode || errors.truncatedCommand || errors.badChecksum || errors.unknownAddress) {
        Fail(seen, "the controller counted a protocol error");
    }
    const std::vector<vc::Frame> frames = vc::DecodeFrames(log);
    // Names come from the text up to the first zero byte, as later bytes never reached the export.
    const Named named = NamesIn(seen);
    for (const vc::Frame &frame : frames) {
        if (!frame.checksumGood) Fail(seen, "a frame with a bad checksum");
        if (frame.address > 1023 || frame.axis > 7) Fail(seen, "a frame field out of range");
        if (!KindFits(which, frame, named)) Fail(seen, "a frame the text did not ask for");
        // Event programs are left out because CheckEvent judges their axis by area.
        if (which != TextExport::Event && named.axes.count(frame.axis) == 0) {
            Fail(seen, "a frame on an axis the text did not name");
        }
    }
    // Passes on whether the log holds any transfer, not whether frames were decoded.
    CheckAgreement(which, seen, rc, !log.empty());
    if (which == TextExport::Event) {
        CheckEvent(seen, rc, frames);
    } else if (rc == RC_BAD_ARGUMENT && !log.empty()) {
        // Unlike an event program, a single line must be refused before anything is sent.
        Fail(seen, "a refused line reached the controller");
    } else if (frames.size() > 4) {
        Fail(seen, "one line sent more than its frame and three resends");
    }
}

}  // namespace velmo::fuzz
