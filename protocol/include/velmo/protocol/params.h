// The controller's named parameters: one row each, in the dictionary's
// order (the host library's lookup takes the first match, so long names win
// over aliases spelled alike, and its block load walks the rows in turn):
//   X(long name, alias, address, type, read-only, global, unit, meaning)
// type:      the suffix of the host library's VELMO_TYPE_ code; ULONG and
//            LONG take two words (address and address + 1)
// read-only: 1 when text commands refuse to write it
// global:    1 for a parameter the controller has once, not once per axis
// unit:      what a value counts (counts, counts/s, bits, command ...)
// meaning:   what the entry does for the machine, in one line; empty (and
//            its unit too) where the controller's description does not
//            say: such words are stored and read back, nothing more is
//            known of them. The console's parameter reference and the
//            Python package's dictionary print these columns.
// The alias of row i is entry 82 + i of the dictionary.
#pragma once

#include <string_view>

// clang-format off
#define VELMO_PARAMETERS(X)                                 \
    X("tgvel",     "tgv",    2, LONG,      0, 0, "",               "") \
    X("tsmod",     "tsm",    4, COMMAND,   0, 0, "",               "") \
    X("dist",      "dis",    5, LONG,      0, 0, "",               "") \
    X("tgpos",     "tgp",    7, LONG,      0, 0, "counts",         "target of the next point-to-point move, taken when mov is written") \
    X("maxvel",    "max",    9, LONG,      0, 0, "counts/s",       "speed limit of moves and jogs (its magnitude counts; 0 holds a move)") \
    X("accel",     "acc",   11, LONG,      0, 0, "counts/s^2",     "acceleration limit of moves, jogs and searches; 0: none") \
    X("jerk",      "jer",   13, UINT,      0, 0, "1000 counts/s^3", "jerk of a move from rest (an S-curve); 0: trapezoid") \
    X("mov",       "mov",   14, COMMAND,   0, 0, "command",        "start the move to tgpos (profile 1)") \
    X("profile",   "pro",   15, UINT,      0, 0, "mode",           "1 point to point, 2 jog, 3 electronic gearing") \
    X("follow",    "fol",   16, UINT,      0, 0, "axis",           "master axis 0-7 that a geared axis follows") \
    X("gear",      "gea",   17, REFERENCE, 0, 0, "address",        "parameter of the master that gearing follows (&pos: 112)") \
    X("ratio",     "rat",   18, LONG,      0, 0, "Q31",            "gear ratio: 2147483647 is 1, -2147483648 is -1") \
    X("xerr",      "xer",   59, UINT,      0, 0, "",               "") \
    X("settlewin", "sew",   60, UINT,      0, 0, "",               "") \
    X("settlen",   "sen",   61, UINT,      0, 0, "",               "") \
    X("trackwin",  "tkw",   62, UINT,      0, 0, "",               "") \
    X("encfactor", "enf",   63, UINT,      0, 0, "",               "") \
    X("homeseq",   "hsq",   64, UINT,      0, 0, "bits",           "origin search: bit 15 set searches in the negative direction") \
    X("stopfilt",  "stf",   65, UINT,      0, 0, "",               "") \
    X("stopmod",   "stm",   66, UINT,      0, 0, "",               "") \
    X("exitfilt",  "exf",   67, UINT,      0, 0, "",               "") \
    X("psoftlim",  "plm",   68, LONG,      0, 0, "counts",         "positive soft limit; both limits on while psoftlim > nsoftlim") \
    X("nsoftlim",  "nlm",   70, LONG,      0, 0, "counts",         "negative soft limit") \
    X("hmposp",    "hpp",   72, LONG,      0, 0, "counts",         "origin position found by the last search or sethome") \
    X("hmposs",    "hps",   74, LONG,      0, 0, "",               "") \
    X("lowvel",    "lov",   76, LONG,      0, 0, "counts/s",       "speed of the origin search") \
    X("breakp",    "brk",   78, LONG,      0, 0, "",               "") \
    X("jogscale",  "jos",   80, LONG,      0, 0, "Q31",            "jog speed as a share of maxvel; negative reverses the jog") \
    X("home",      "hom",   82, COMMAND,   0, 0, "command",        "search the origin switch at lowvel (direction: homeseq)") \
    X("sethome",   "seh",   83, COMMAND,   0, 0, "command",        "make the current position the origin (hmposp = pos)") \
    X("jog",       "jog",   84, COMMAND,   0, 0, "command",        "16 jog positive, 32 jog negative, 0 or 48 stop (profile 2)") \
    X("capture",   "cap",   85, COMMAND,   0, 0, "",               "") \
    X("run",       "run",   87, COMMAND,   0, 0, "",               "") \
    X("clrsw",     "cls",   88, COMMAND,   0, 0, "",               "") \
    X("encsctr",   "sct",  531, UINT,      0, 0, "",               "") \
    X("encsclr",   "scl",  532, UINT,      0, 0, "",               "") \
    X("encpctr",   "pct",  539, UINT,      0, 0, "",               "") \
    X("ena",       "ena",  550, UINT,      0, 0, "",               "") \
    X("aio",       "aio",  562, UINT,      0, 0, "",               "") \
    X("aiod",      "aid",  563, UINT,      0, 0, "",               "") \
    X("stepmod",   "spm",  615, UINT,      0, 0, "",               "") \
    X("dirtime",   "dit",  618, UINT,      0, 0, "",               "") \
    X("steptime",  "spt",  619, UINT,      0, 0, "",               "") \
    X("aioctr",    "aic",  680, UINT,      0, 0, "",               "") \
    X("aiolat",    "ail",  682, UINT,      0, 0, "",               "") \
    X("clraiolat", "cai",  682, UINT,      0, 0, "",               "") \
    X("curvel",    "vel",   91, LONG,      1, 0, "counts/s",       "velocity now") \
    X("actvel",    "acv",   93, INT,       1, 0, "counts/s",       "velocity now, saturated at -32768..32767") \
    X("section",   "sec",   94, COMMAND,   1, 0, "",               "") \
    X("proffin",   "fin",   95, COMMAND,   1, 0, "flag",           "0xFFFF when no profile runs (a move is done), 0 while one runs") \
    X("outsettle", "ose",   96, COMMAND,   1, 0, "",               "") \
    X("settled",   "sed",   97, COMMAND,   1, 0, "flag",           "0xFFFF when the axis has settled, 0 while a profile runs") \
    X("outtrack",  "otk",   98, COMMAND,   1, 0, "",               "") \
    X("encp",      "enp",  100, LONG,      1, 0, "counts",         "encoder position") \
    X("encs",      "ens",  102, LONG,      1, 0, "",               "") \
    X("cappos",    "cpo",  104, LONG,      1, 0, "",               "") \
    X("status",    "sta",  106, UINT,      0, 0, "bits",           "0x01 moving, 0x02 jogging, 0x04 searching, 0x08 origin known, 0x10 geared") \
    X("error",     "err",  107, UINT,      0, 0, "bits",           "0x01/0x02 soft limit +/-, 0x04/0x08 travel end +/-, 0x10 no origin, 0x20 emstop; write 0 to clear") \
    X("poserr",    "per",  109, INT,       1, 0, "counts",         "servo position error") \
    X("pos",       "pos",  112, LONG,      1, 0, "counts",         "position now (the commanded position, whole counts)") \
    X("waitfilt",  "waf",  479, UINT,      0, 1, "bits",           "mask of a channel-1 wait (wt): the word and waitequ are compared under it") \
    X("waitequ",   "wae",  480, UINT,      0, 1, "bits",           "value a channel-1 wait (wt) holds the queue for, under waitfilt") \
    X("out1axis",  "o1a",  481, REFERENCE, 0, 1, "",               "") \
    X("out1ptr",   "o1p",  482, REFERENCE, 0, 1, "",               "") \
    X("out1filt",  "o1f",  483, UINT,      0, 1, "",               "") \
    X("out1equ",   "o1e",  484, UINT,      0, 1, "",               "") \
    X("out2axis",  "o2a",  485, REFERENCE, 0, 1, "",               "") \
    X("out2ptr",   "o2p",  486, REFERENCE, 0, 1, "",               "") \
    X("out2filt",  "o2f",  487, UINT,      0, 1, "",               "") \
    X("out2equ",   "o2e",  488, UINT,      0, 1, "",               "") \
    X("emstop",    "ems",  500, COMMAND,   0, 1, "command",        "stop every axis at once, set error bit 0x20, empty channel 1's queue") \
    X("hpause",    "pau",  501, COMMAND,   0, 1, "",               "") \
    X("gio",       "gio",  560, UINT,      0, 1, "",               "") \
    X("giod",      "gid",  561, UINT,      0, 1, "",               "") \
    X("runtime",   "rut",  506, UINT,      1, 1, "clock periods",  "system clock periods the servo loop needs per tick") \
    X("xcycle",    "xcy",  507, UINT,      1, 1, "ticks",          "servo ticks per event-program cycle") \
    X("clkdiv",    "div",  509, UINT,      1, 1, "clock periods",  "system clock periods per servo tick") \
    X("fwversion", "ver",  511, UINT,      1, 1, "version",        "firmware version, 0x0100 for 1.00") \
    X("sysclk",    "clk",  628, LONG,      1, 1, "Hz",             "system clock") \
    X("naxis",     "nax",  634, UINT,      1, 1, "axes",           "number of axes") \
    X("delayus",   "dlu",  704, ULONG,     0, 1, "us",             "length of the delay that wt delayout starts on channel 1") \
    X("delayout",  "dlo",  704, COMMAND,   1, 1, "flag",           "0 while the delay of delayus runs, 1 once it has passed")
// clang-format on

namespace velmo {

// The types of parameter values, with the words a value of each takes
// (DOUBLE, 64 bits, no named parameter has):
//   X(type, words)
#define VELMO_PARAM_TYPES(X) X(REFERENCE, 1) X(COMMAND, 1) X(UINT, 1) X(INT, 1) X(ULONG, 2) X(LONG, 2) X(DOUBLE, 4)

namespace param_words {
#define VELMO_PARAM_WORDS(type, words) constexpr int type = words;
VELMO_PARAM_TYPES(VELMO_PARAM_WORDS)
#undef VELMO_PARAM_WORDS
}  // namespace param_words

struct NamedParam {
    std::string_view name;
    int address;
    int words;
    bool global;
    std::string_view unit;     // empty: not known
    std::string_view meaning;  // empty: not known
};

#define VELMO_NAMED_PARAM(name, alias, address, type, readOnly, global, unit, meaning) \
    {name, address, param_words::type, global != 0, unit, meaning},
inline constexpr NamedParam kNamedParams[] = {VELMO_PARAMETERS(VELMO_NAMED_PARAM)};
#undef VELMO_NAMED_PARAM

namespace detail {
// Not constexpr: reaching it in a constant evaluation is a compile error.
inline int NoSuchParameter() { return -1; }
}  // namespace detail

// The address of the parameter with this long name, at compile time; a name
// that is not in the table does not compile.
consteval int NamedAddress(std::string_view name) {
    for (const NamedParam &p : kNamedParams)
        if (p.name == name) return p.address;
    return detail::NoSuchParameter();
}

}  // namespace velmo
