// The parameter words the motion model reads or keeps up to date.
#pragma once

namespace velmo::vc::param {

// Per axis: settings and commands.
constexpr int kTgpos = 7;   // 32-bit
constexpr int kMaxvel = 9;  // 32-bit
constexpr int kAccel = 11;  // 32-bit
constexpr int kJerk = 13;
constexpr int kMov = 14;
constexpr int kProfile = 15;
constexpr int kFollow = 16;
constexpr int kGear = 17;
constexpr int kRatio = 18;  // 32-bit
constexpr int kHomeseq = 64;
constexpr int kPsoftlim = 68;  // 32-bit
constexpr int kNsoftlim = 70;  // 32-bit
constexpr int kHmposp = 72;    // 32-bit
constexpr int kLowvel = 76;    // 32-bit
constexpr int kJogscale = 80;  // 32-bit
constexpr int kHome = 82;
constexpr int kSethome = 83;
constexpr int kJog = 84;
// Per axis: readings.
constexpr int kCurvel = 91;  // 32-bit
constexpr int kActvel = 93;
constexpr int kProffin = 95;
constexpr int kSettled = 97;
constexpr int kEncp = 100;  // 32-bit
constexpr int kStatus = 106;
constexpr int kError = 107;
constexpr int kPos = 112;  // 32-bit
// Global.
constexpr int kWaitfilt = 479;
constexpr int kWaitequ = 480;
constexpr int kEmstop = 500;
constexpr int kDelay = 704;  // delayus (32-bit) when written, delayout when read

// Values of `profile`.
constexpr int kProfilePointToPoint = 1;
constexpr int kProfileJog = 2;
constexpr int kProfileGearing = 3;

// `jog` bits and the direction bit of `homeseq`.
constexpr unsigned kJogPositive = 16;
constexpr unsigned kJogNegative = 32;
constexpr unsigned kHomeNegative = 0x8000;

}  // namespace velmo::vc::param
