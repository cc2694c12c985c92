// The parameter words the motion model reads or keeps up to date, by their
// names in the parameter table.
#pragma once

#include "velmo/protocol/axis_words.h"
#include "velmo/protocol/params.h"

namespace velmo::vc::param {

// Per axis: settings and commands.
constexpr int kTgpos = NamedAddress("tgpos");    // two words
constexpr int kMaxvel = NamedAddress("maxvel");  // two words
constexpr int kAccel = NamedAddress("accel");    // two words
constexpr int kJerk = NamedAddress("jerk");
constexpr int kMov = NamedAddress("mov");
constexpr int kProfile = NamedAddress("profile");
constexpr int kFollow = NamedAddress("follow");
constexpr int kGear = NamedAddress("gear");
constexpr int kRatio = NamedAddress("ratio");  // two words
constexpr int kHomeseq = NamedAddress("homeseq");
constexpr int kPsoftlim = NamedAddress("psoftlim");  // two words
constexpr int kNsoftlim = NamedAddress("nsoftlim");  // two words
constexpr int kHmposp = NamedAddress("hmposp");      // two words
constexpr int kLowvel = NamedAddress("lowvel");      // two words
constexpr int kJogscale = NamedAddress("jogscale");  // two words
constexpr int kHome = NamedAddress("home");
constexpr int kSethome = NamedAddress("sethome");
constexpr int kJog = NamedAddress("jog");
// Per axis: readings.
constexpr int kCurvel = NamedAddress("curvel");  // two words
constexpr int kActvel = NamedAddress("actvel");
constexpr int kProffin = NamedAddress("proffin");
constexpr int kSettled = NamedAddress("settled");
constexpr int kEncp = NamedAddress("encp");  // two words
constexpr int kStatus = NamedAddress("status");
constexpr int kError = NamedAddress("error");
constexpr int kPos = NamedAddress("pos");  // two words
// Global.
constexpr int kWaitfilt = NamedAddress("waitfilt");
constexpr int kWaitequ = NamedAddress("waitequ");
constexpr int kEmstop = NamedAddress("emstop");
constexpr int kDelay = NamedAddress("delayus");  // delayus (32-bit) when written, delayout when read

}  // namespace velmo::vc::param
