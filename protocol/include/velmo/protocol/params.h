// The controller's named parameters: one row each, in the dictionary's
// order (the host library's lookup takes the first match, so long names win
// over aliases spelled alike, and its block load walks the rows in turn):
//   X(long name, alias, address, type, read-only, global)
// type:      the suffix of the host library's VELMO_TYPE_ code; ULONG and
//            LONG take two words (address and address + 1)
// read-only: 1 when text commands refuse to write it
// global:    1 for a parameter the controller has once, not once per axis
// The alias of row i is entry 82 + i of the dictionary.
#pragma once

#include <string_view>

// clang-format off
#define VELMO_PARAMETERS(X)                                 \
    X("tgvel",     "tgv",    2, LONG,      0, 0)            \
    X("tsmod",     "tsm",    4, COMMAND,   0, 0)            \
    X("dist",      "dis",    5, LONG,      0, 0)            \
    X("tgpos",     "tgp",    7, LONG,      0, 0)            \
    X("maxvel",    "max",    9, LONG,      0, 0)            \
    X("accel",     "acc",   11, LONG,      0, 0)            \
    X("jerk",      "jer",   13, UINT,      0, 0)            \
    X("mov",       "mov",   14, COMMAND,   0, 0)            \
    X("profile",   "pro",   15, UINT,      0, 0)            \
    X("follow",    "fol",   16, UINT,      0, 0)            \
    X("gear",      "gea",   17, REFERENCE, 0, 0)            \
    X("ratio",     "rat",   18, LONG,      0, 0)            \
    X("xerr",      "xer",   59, UINT,      0, 0)            \
    X("settlewin", "sew",   60, UINT,      0, 0)            \
    X("settlen",   "sen",   61, UINT,      0, 0)            \
    X("trackwin",  "tkw",   62, UINT,      0, 0)            \
    X("encfactor", "enf",   63, UINT,      0, 0)            \
    X("homeseq",   "hsq",   64, UINT,      0, 0)            \
    X("stopfilt",  "stf",   65, UINT,      0, 0)            \
    X("stopmod",   "stm",   66, UINT,      0, 0)            \
    X("exitfilt",  "exf",   67, UINT,      0, 0)            \
    X("psoftlim",  "plm",   68, LONG,      0, 0)            \
    X("nsoftlim",  "nlm",   70, LONG,      0, 0)            \
    X("hmposp",    "hpp",   72, LONG,      0, 0)            \
    X("hmposs",    "hps",   74, LONG,      0, 0)            \
    X("lowvel",    "lov",   76, LONG,      0, 0)            \
    X("breakp",    "brk",   78, LONG,      0, 0)            \
    X("jogscale",  "jos",   80, LONG,      0, 0)            \
    X("home",      "hom",   82, COMMAND,   0, 0)            \
    X("sethome",   "seh",   83, COMMAND,   0, 0)            \
    X("jog",       "jog",   84, COMMAND,   0, 0)            \
    X("capture",   "cap",   85, COMMAND,   0, 0)            \
    X("run",       "run",   87, COMMAND,   0, 0)            \
    X("clrsw",     "cls",   88, COMMAND,   0, 0)            \
    X("encsctr",   "sct",  531, UINT,      0, 0)            \
    X("encsclr",   "scl",  532, UINT,      0, 0)            \
    X("encpctr",   "pct",  539, UINT,      0, 0)            \
    X("ena",       "ena",  550, UINT,      0, 0)            \
    X("aio",       "aio",  562, UINT,      0, 0)            \
    X("aiod",      "aid",  563, UINT,      0, 0)            \
    X("stepmod",   "spm",  615, UINT,      0, 0)            \
    X("dirtime",   "dit",  618, UINT,      0, 0)            \
    X("steptime",  "spt",  619, UINT,      0, 0)            \
    X("aioctr",    "aic",  680, UINT,      0, 0)            \
    X("aiolat",    "ail",  682, UINT,      0, 0)            \
    X("clraiolat", "cai",  682, UINT,      0, 0)            \
    X("curvel",    "vel",   91, LONG,      1, 0)            \
    X("actvel",    "acv",   93, INT,       1, 0)            \
    X("section",   "sec",   94, COMMAND,   1, 0)            \
    X("proffin",   "fin",   95, COMMAND,   1, 0)            \
    X("outsettle", "ose",   96, COMMAND,   1, 0)            \
    X("settled",   "sed",   97, COMMAND,   1, 0)            \
    X("outtrack",  "otk",   98, COMMAND,   1, 0)            \
    X("encp",      "enp",  100, LONG,      1, 0)            \
    X("encs",      "ens",  102, LONG,      1, 0)            \
    X("cappos",    "cpo",  104, LONG,      1, 0)            \
    X("status",    "sta",  106, UINT,      0, 0)            \
    X("error",     "err",  107, UINT,      0, 0)            \
    X("poserr",    "per",  109, INT,       1, 0)            \
    X("pos",       "pos",  112, LONG,      1, 0)            \
    X("waitfilt",  "waf",  479, UINT,      0, 1)            \
    X("waitequ",   "wae",  480, UINT,      0, 1)            \
    X("out1axis",  "o1a",  481, REFERENCE, 0, 1)            \
    X("out1ptr",   "o1p",  482, REFERENCE, 0, 1)            \
    X("out1filt",  "o1f",  483, UINT,      0, 1)            \
    X("out1equ",   "o1e",  484, UINT,      0, 1)            \
    X("out2axis",  "o2a",  485, REFERENCE, 0, 1)            \
    X("out2ptr",   "o2p",  486, REFERENCE, 0, 1)            \
    X("out2filt",  "o2f",  487, UINT,      0, 1)            \
    X("out2equ",   "o2e",  488, UINT,      0, 1)            \
    X("emstop",    "ems",  500, COMMAND,   0, 1)            \
    X("hpause",    "pau",  501, COMMAND,   0, 1)            \
    X("gio",       "gio",  560, UINT,      0, 1)            \
    X("giod",      "gid",  561, UINT,      0, 1)            \
    X("runtime",   "rut",  506, UINT,      1, 1)            \
    X("xcycle",    "xcy",  507, UINT,      1, 1)            \
    X("clkdiv",    "div",  509, UINT,      1, 1)            \
    X("fwversion", "ver",  511, UINT,      1, 1)            \
    X("sysclk",    "clk",  628, LONG,      1, 1)            \
    X("naxis",     "nax",  634, UINT,      1, 1)            \
    X("delayus",   "dlu",  704, ULONG,     0, 1)            \
    X("delayout",  "dlo",  704, COMMAND,   1, 1)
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
};

#define VELMO_NAMED_PARAM(name, alias, address, type, readOnly, global) {name, address, param_words::type, global != 0},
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
